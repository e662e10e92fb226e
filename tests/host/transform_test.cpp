#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "host/clock.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"

// The kept world transforms must give the floats a fresh computation gives, to the last bit:
// falling chips compare positions exactly, so a cache that rounds differently, or keeps a turn
// or scale that has changed, changes a play. The lookups of behaviours by type, kept by kind,
// must answer as casting each behaviour does, and a message must reach the behaviours its
// object had when it was sent, however many.

using namespace host;

namespace {

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear();
        Clock::Reset();
    }
    void TearDown() override { Scene::Clear(); }
    FrameDriver driver;
};

// The world transform worked out from nothing, as the scene always has: each object's local
// matrix from its angles and scale, multiplied in from the object up to the top.
struct Fresh {
    float m[6];
};

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

Fresh Local(const SceneObject* go) {
    const Vector3 e = go->localAngles();
    const Vector3 s = go->localScale();
    const float c = std::cos(Radians(e.z));
    const float sn = std::sin(Radians(e.z));
    const float sx = s.x * std::cos(Radians(e.y));
    const float sy = s.y * std::cos(Radians(e.x));
    const Vector3 p = go->localPosition();
    return {{c * sx, sn * sx, -sn * sy, c * sy, p.x, p.y}};
}

Fresh World(const SceneObject* go) {
    Fresh w = Local(go);
    for (const SceneObject* p = go->parent(); p; p = p->parent()) {
        const Fresh a = Local(p);
        const float* b = w.m;
        w = {{a.m[0] * b[0] + a.m[2] * b[1], a.m[1] * b[0] + a.m[3] * b[1], a.m[0] * b[2] + a.m[2] * b[3],
              a.m[1] * b[2] + a.m[3] * b[3], a.m[0] * b[4] + a.m[2] * b[5] + a.m[4],
              a.m[1] * b[4] + a.m[3] * b[5] + a.m[5]}};
    }
    return w;
}

Vector3 FreshPosition(const SceneObject* go) {
    const Vector3 l = go->localPosition();
    if (!go->parent()) return l;
    float z = l.z;
    for (const SceneObject* p = go->parent(); p; p = p->parent()) z += p->localPosition().z;
    const Fresh m = World(go->parent());
    return {m.m[0] * l.x + m.m[2] * l.y + m.m[4], m.m[1] * l.x + m.m[3] * l.y + m.m[5], z};
}

// A float's bits, every NaN as one: the compiler may order the operands of a sum or a product
// either way, which can turn a NaN's sign, and a NaN place is as lost either way.
std::uint32_t Bits(float f) { return std::isnan(f) ? 0x7fc00000u : std::bit_cast<std::uint32_t>(f); }

void ExpectSameBits(const Vector3& got, const Vector3& want, const std::string& what) {
    EXPECT_EQ(Bits(got.x), Bits(want.x)) << what << ": x " << got.x << " against " << want.x;
    EXPECT_EQ(Bits(got.y), Bits(want.y)) << what << ": y " << got.y << " against " << want.y;
    EXPECT_EQ(Bits(got.z), Bits(want.z)) << what << ": z " << got.z << " against " << want.z;
}

// A board, a cell, a chip and its trail, with values that round.
struct Chain {
    SceneObject* board;
    SceneObject* cell;
    SceneObject* chip;
    SceneObject* trail;
    std::vector<SceneObject*> all() const { return {board, cell, chip, trail}; }
};

// `trailAtOrigin`: the trail sits on its chip's origin, as a chip's trail does in play, so that
// reading it takes only the chip's translation while the chip's turn and scale may be stale.
Chain MakeChain(bool trailAtOrigin = false) {
    Chain c{SceneObject::Create("board"), SceneObject::Create("cell"), SceneObject::Create("chip"),
            SceneObject::Create("trail")};
    c.cell->SetParent(c.board, false);
    c.chip->SetParent(c.cell, false);
    c.trail->SetParent(c.chip, false);
    c.board->SetLocalPosition({0.1f, -0.3f, 0.7f});
    c.board->SetLocalScale({0.83f, 0.83f, 1});
    c.cell->SetLocalPosition({-2.37f, 1.11f, 0.01f});
    c.chip->SetLocalPosition({0.013f, 0.771f, -0.2f});
    c.trail->SetLocalPosition({0.0f, trailAtOrigin ? 0.0f : -0.05f, 0.0f});
    return c;
}

void ExpectAllFresh(const Chain& c, const std::string& when) {
    for (SceneObject* go : c.all()) {
        ExpectSameBits(go->position(), FreshPosition(go), when + ", " + go->name() + " position");
        const Fresh w = World(go);
        const Vector3 local{0.31f, -0.17f, 0.0f};
        ExpectSameBits(go->LocalToWorld(local),
                       {w.m[0] * local.x + w.m[2] * local.y + w.m[4], w.m[1] * local.x + w.m[3] * local.y + w.m[5],
                        FreshPosition(go).z + local.z},
                       when + ", " + go->name() + " LocalToWorld");
    }
}

// A run of changes, each followed by reading one object only, so that the others' caches stay
// as they were (fresh below, stale above, or the other way round) until the final check.
struct ChangeStep {
    std::function<void(const Chain&)> change;
    int read;  // index into Chain::all() of the object read afterwards, -1: none
};

struct SequenceCase {
    const char* name;
    std::vector<ChangeStep> steps;
};

class TransformSequenceTest : public TransformTest,
                              public ::testing::WithParamInterface<std::tuple<SequenceCase, bool>> {
protected:
    const std::vector<ChangeStep>& Steps() const { return std::get<0>(GetParam()).steps; }
    Chain Make() const { return MakeChain(std::get<1>(GetParam())); }
};

TEST_P(TransformSequenceTest, EveryPositionIsTheFreshOneToTheBit) {
    Chain c = Make();
    ExpectAllFresh(c, "at first");
    int n = 0;
    for (const ChangeStep& step : Steps()) {
        step.change(c);
        if (step.read >= 0) (void)c.all()[static_cast<std::size_t>(step.read)]->position();
        ExpectAllFresh(c, "after step " + std::to_string(++n));
    }
}

TEST_P(TransformSequenceTest, ReadingOnlyAtTheEndGivesTheSame) {
    Chain c = Make();
    (void)c.trail->position();
    for (const ChangeStep& step : Steps()) {
        step.change(c);
        if (step.read >= 0) (void)c.all()[static_cast<std::size_t>(step.read)]->position();
    }
    ExpectAllFresh(c, "at the end");
}

// Only the trail is read while its chip spins, as in play, and then everything.
TEST_P(TransformSequenceTest, ReadingOnlyTheTrailGivesTheSame) {
    Chain c = Make();
    for (const ChangeStep& step : Steps()) {
        step.change(c);
        ExpectSameBits(c.trail->position(), FreshPosition(c.trail), "trail");
    }
    ExpectAllFresh(c, "at the end");
}

void Fall(const Chain& c) {
    const Vector3 p = c.chip->position();
    c.chip->SetPosition({p.x, p.y - 0.1371f, p.z});
}

void Pop(const Chain& c) {
    const Vector3 p = c.chip->position();
    const Vector3 e = c.chip->localAngles();
    const Vector3 s = c.chip->localScale();
    c.chip->SetPose({p.x + 0.0913f, p.y - 0.2117f, p.z}, {e.x, e.y, e.z + 23.17f}, s + Vector3{0.031f, 0.031f, 0});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformSequenceTest,
    ::testing::Combine(::testing::Values(
        SequenceCase{"ChipFalls", {{Fall, 3}, {Fall, 3}, {Fall, 2}, {Fall, -1}, {Fall, 3}}},
        SequenceCase{"ChipSpinsWhileFalling",
                     {{Fall, 3},
                      {[](const Chain& c) { c.chip->SetLocalAngles({0, 0, 33.3f}); }, 3},
                      {Fall, 3},
                      {[](const Chain& c) { c.chip->SetLocalAngles({0, 0, 71.9f}); }, -1},
                      {Fall, 3}}},
        SequenceCase{"ChipGrowsThenFalls",
                     {{[](const Chain& c) { c.chip->SetLocalScale({1.37f, 1.37f, 1}); }, 3}, {Fall, 3}, {Fall, 3}}},
        SequenceCase{"CellTurnsUnderAFallingChip",
                     {{Fall, 3},
                      {[](const Chain& c) { c.cell->SetLocalAngles({0, 0, -12.5f}); }, 2},
                      {Fall, 3},
                      {Fall, 3}}},
        SequenceCase{"BoardScalesAndMovesBetweenFalls",
                     {{Fall, 3},
                      {[](const Chain& c) { c.board->SetLocalScale({0.61f, 0.67f, 1}); }, 1},
                      {Fall, 3},
                      {[](const Chain& c) { c.board->SetLocalPosition({0.4f, 0.2f, 0.5f}); }, 3},
                      {Fall, 2}}},
        SequenceCase{"ChipMirrorsAboutY",
                     {{[](const Chain& c) { c.chip->SetLocalAngles({0, 180, 0}); }, 3}, {Fall, 3}}},
        SequenceCase{"ChipTurnsBackToZero",
                     {{[](const Chain& c) { c.chip->SetLocalAngles({0, 0, 45}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalAngles({0, 0, -0.0f}); }, 3},
                      {Fall, 3}}},
        SequenceCase{"ChipHangsUnderAnotherCell",
                     {{Fall, 3},
                      {[](const Chain& c) {
                           SceneObject* other = SceneObject::Create("other");
                           other->SetLocalAngles({0, 0, 90});
                           other->SetLocalPosition({3.3f, 0.7f, 0});
                           c.chip->SetParent(other, true);
                       },
                       3},
                      {Fall, 3},
                      {Fall, 3}}},
        SequenceCase{"ChipPosesInOneGo",
                     {{[](const Chain& c) {
                           const Vector3 p = c.chip->position();
                           c.chip->SetPose({p.x + 0.07f, p.y - 0.31f, p.z}, {0, 0, 17.7f}, {1.05f, 1.05f, 1});
                       },
                       3},
                      {[](const Chain& c) {
                           const Vector3 p = c.chip->position();
                           c.chip->SetPose({p.x + 0.07f, p.y - 0.31f, p.z}, c.chip->localAngles(), c.chip->localScale());
                       },
                       3},
                      {Fall, 3}}},
        SequenceCase{"ChipPopsSpinningAndGrowing", {{Pop, 3}, {Pop, 3}, {Pop, -1}, {Pop, 2}, {Pop, 3}, {Fall, 3}}},
        // The chip's translation lands on exact zeros: then the trail's position takes the
        // signs of the chip's turn, which must be worked out.
        SequenceCase{"ChipSpinsOntoTheWorldsOrigin",
                     {{[](const Chain& c) {
                           c.board->SetLocalScale({1, 1, 1});
                           // The chip's world x comes out as -0, where a turned chip's trail reads +0.
                           c.board->SetLocalPosition({-0.0f, 0.0f, 0});
                           c.cell->SetLocalPosition({-0.0f, 0.0f, 0});
                           c.chip->SetLocalPosition({-0.0f, 0.0f, 0});
                       },
                       3},
                      {[](const Chain& c) { c.chip->SetLocalAngles({0, 0, 30}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalAngles({0, 0, 135}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalAngles({0, 180, 200}); }, 3}}},
        // Turns and scales whose product is no longer finite: the trail's position is NaN.
        SequenceCase{"ChipGrowsBeyondTheFloats",
                     {{[](const Chain& c) { c.cell->SetLocalScale({1e20f, 1e20f, 1}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalScale({1e20f, 1e20f, 1}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalAngles({0, 0, 30}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalScale({1, 1, 1}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalAngles({0, 0, 1e38f}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalAngles({0, 0, 40}); }, 3}}},
        // A falling chip whose turn and scale are composed already: the trail takes the chip's
        // translation only while that is neither a zero nor NaN and the turn and scale are finite.
        SequenceCase{"ChipFallsOntoTheWorldsOrigin",
                     {{[](const Chain& c) {
                           c.board->SetLocalScale({1, 1, 1});
                           c.board->SetLocalPosition({-0.0f, 0.0f, 0});
                           c.cell->SetLocalPosition({-0.0f, 0.0f, 0});
                       },
                       3},
                      {Fall, 3},
                      // The chip's world x comes out as -0, where its trail reads +0.
                      {[](const Chain& c) { c.chip->SetLocalPosition({-0.0f, 0.5f, 0}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalPosition({0.25f, -0.0f, 0}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalAngles({0, 180, 0}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalPosition({-0.0f, -0.0f, 0}); }, 3},
                      {Fall, 3}}},
        SequenceCase{"ChipFallsGrownBeyondTheFloats",
                     {{[](const Chain& c) { c.cell->SetLocalScale({1e20f, 1e20f, 1}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalScale({1e20f, 1e20f, 1}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalPosition({0.02f, 0.5f, 0}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalPosition({0.02f, 0.4f, 0}); }, 3},
                      {[](const Chain& c) { c.chip->SetLocalScale({1e-20f, 1e-20f, 1}); }, 3},
                      {Fall, 3}}},
        SequenceCase{"ChipFallsFromNowhere",
                     {{Fall, 3},
                      {[](const Chain& c) {
                           c.chip->SetLocalPosition({std::numeric_limits<float>::quiet_NaN(), 0.5f, 0});
                       },
                       3},
                      {[](const Chain& c) {
                           c.chip->SetLocalPosition({0.5f, -std::numeric_limits<float>::infinity(), 0});
                       },
                       3},
                      {Fall, 3}}}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<SequenceCase, bool>>& param) {
        return std::string(std::get<0>(param.param).name) + (std::get<1>(param.param) ? "TrailAtOrigin" : "");
    });

// SetPose against the three setters in turn, on twin objects: the same local values to the
// bit, the same layout mark, and the same behaviours woken by the move.
class MoveWatcher : public Cloneable<MoveWatcher> {
public:
    int frames = 0;
    void OnFrame() override {
        ++frames;
        SleepFrames();
        WakeFramesOnMove();
    }
};

struct PoseCase {
    const char* name;
    Vector3 move;  // added to the world position
    Vector3 angles;
    Vector3 scale;
};

class SetPoseTest : public TransformTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(SetPoseTest, DoesWhatTheThreeSettersDoInTurn) {
    struct Twin {
        SceneObject* go;
        MoveWatcher* own;
        MoveWatcher* below;
    };
    auto make = [](const char* name) {
        SceneObject* cell = SceneObject::Create(std::string(name) + "cell");
        cell->SetLocalPosition({-1.3f, 2.9f, 0});
        cell->SetLocalScale({0.9f, 0.9f, 1});
        SceneObject* go = SceneObject::Create(name);
        go->SetParent(cell, false);
        go->SetLocalPosition({0.3f, 0.1f, 0});
        go->SetLocalAngles({0, 0, 10});
        go->SetLocalScale({1.1f, 1.1f, 1});
        go->WatchLayout();
        SceneObject* child = SceneObject::Create(std::string(name) + "child");
        child->SetParent(go, false);
        return Twin{go, go->AddBehaviour<MoveWatcher>(), child->AddBehaviour<MoveWatcher>()};
    };
    Twin one = make("one");
    Twin three = make("three");
    driver.Step();  // both watchers fall asleep until their object moves
    ASSERT_EQ(one.own->frames, 1);

    const PoseCase& c = GetParam();
    const std::uint64_t before = SceneObject::LayoutGeneration();
    one.go->SetPose(one.go->position() + c.move, c.angles, c.scale);
    const std::uint64_t poseMarks = SceneObject::LayoutGeneration() - before;
    three.go->SetPosition(three.go->position() + c.move);
    three.go->SetLocalAngles(c.angles);
    three.go->SetLocalScale(c.scale);
    const std::uint64_t threeMarks = SceneObject::LayoutGeneration() - before - poseMarks;
    EXPECT_EQ(poseMarks > 0, threeMarks > 0);

    ExpectSameBits(one.go->localPosition(), three.go->localPosition(), "local position");
    ExpectSameBits(one.go->localAngles(), three.go->localAngles(), "angles");
    ExpectSameBits(one.go->localScale(), three.go->localScale(), "scale");
    ExpectSameBits(one.go->position(), three.go->position(), "position");
    ExpectSameBits(one.go->position(), FreshPosition(one.go), "fresh position");
    driver.Step();
    EXPECT_EQ(one.own->frames, three.own->frames);
    EXPECT_EQ(one.below->frames, three.below->frames);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SetPoseTest,
    ::testing::Values(PoseCase{"Nothing", {0, 0, 0}, {0, 0, 10}, {1.1f, 1.1f, 1}},
                      PoseCase{"Moves", {0.17f, -0.29f, 0}, {0, 0, 10}, {1.1f, 1.1f, 1}},
                      PoseCase{"Turns", {0, 0, 0}, {0, 0, 13.7f}, {1.1f, 1.1f, 1}},
                      PoseCase{"Grows", {0, 0, 0}, {0, 0, 10}, {1.23f, 1.23f, 1}},
                      PoseCase{"AllAtOnce", {0.17f, -0.29f, 0}, {0, 0, 13.7f}, {1.23f, 1.23f, 1}}),
    [](const ::testing::TestParamInfo<PoseCase>& param) { return std::string(param.param.name); });

// Set in the world, an object takes the local place the division by its parent's determinant
// gives, to the bit: under a cell that is not turned or scaled the determinant is exactly 1
// (and a falling chip is set there twice a frame), under a mirrored or turned one it is not.
// The points put the chip on the cell, on minus and plus zero on either side, a hair off it,
// beyond the floats, on infinities and NaN.
struct ParentCase {
    const char* name;
    Vector3 at;
    Vector3 angles;
    Vector3 above;  // where the cell's parent stands
    Vector3 scale{1, 1, 1};
};

void PrintTo(const ParentCase& c, std::ostream* os) { *os << c.name; }

class LocalPlaceTest : public TransformTest, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(LocalPlaceTest, SettingTheWorldPlaceGivesWhatTheDivisionGives) {
    const ParentCase& c = GetParam();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    SceneObject* board = SceneObject::Create("board");
    board->SetLocalPosition(c.above);
    SceneObject* cell = SceneObject::Create("cell");
    cell->SetParent(board, false);
    cell->SetLocalPosition(c.at);
    cell->SetLocalAngles(c.angles);
    cell->SetLocalScale(c.scale);
    SceneObject* chip = SceneObject::Create("chip");
    chip->SetParent(cell, false);
    SceneObject* posed = SceneObject::Create("posed");
    posed->SetParent(cell, false);
    const Vector3 cellPlace = FreshPosition(cell);
    const std::vector<Vector3> points{
        cellPlace,
        {cellPlace.x, cellPlace.y + 2.0f, 0.25f},
        {2.8f, 4.8f, 0},
        {-0.0f, -0.0f, -0.0f},
        {0.0f, -0.0f, 0.0f},
        {-0.0f, 0.0f, 0.0f},
        {-0.0f, tiny, 0},
        {tiny, -2.8f, 0},
        {-tiny, -tiny, 0},
        {3e38f, -3e38f, 1e-30f},
        {inf, 1, 0},
        {1, -inf, 0},
        {nan, 0, 0},
        {0, nan, 0},
        {-2.8f, -2.8f, 0},
    };
    for (const Vector3& w : points) {
        const Fresh m = World(cell);
        volatile float det = m.m[0] * m.m[3] - m.m[2] * m.m[1];  // divided by for real
        Vector3 want{};
        if (std::fabs(det) >= 1e-12f) {
            const float dx = w.x - m.m[4];
            const float dy = w.y - m.m[5];
            want = {(m.m[3] * dx - m.m[2] * dy) / det, (-m.m[1] * dx + m.m[0] * dy) / det, w.z - cellPlace.z};
        }
        const std::string what = std::string(c.name) + " at (" + std::to_string(w.x) + ", " + std::to_string(w.y) + ")";
        chip->SetPosition(w);
        ExpectSameBits(chip->localPosition(), want, what);
        ExpectSameBits(chip->position(), FreshPosition(chip), what + ", read back");
        ExpectSameBits(cell->WorldToLocal(w), want, what + ", WorldToLocal");
        posed->SetPose(w, {0, 0, 0}, {1, 1, 1});
        ExpectSameBits(posed->localPosition(), want, what + ", posed");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, LocalPlaceTest,
    ::testing::Values(ParentCase{"Plain", {-2.8f, -2.8f, 0}, {0, 0, 0}, {0, 0, 0}},
                      ParentCase{"PlainUnderAMovedBoard", {-2.37f, 1.11f, 0.01f}, {0, 0, 0}, {0.1f, -0.3f, 0.7f}},
                      ParentCase{"OnTheOrigin", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                      ParentCase{"OnMinusZero", {-0.0f, -0.0f, -0.0f}, {0, 0, -0.0f}, {-0.0f, -0.0f, 0}},
                      ParentCase{"BeyondTheFloats", {3e38f, -3e38f, 0}, {0, 0, 0}, {3e38f, -3e38f, 0}},
                      ParentCase{"Mirrored", {-2.8f, 1.4f, 0}, {0, 180, 0}, {0, 0, 0}},
                      ParentCase{"TurnedAllTheWayRound", {-2.8f, 1.4f, 0}, {0, 0, 360}, {0, 0, 0}},
                      ParentCase{"TurnedAQuarter", {-2.8f, 1.4f, 0}, {0, 0, 90}, {0, 0, 0}},
                      ParentCase{"AHairLarger", {-2.8f, 1.4f, 0}, {0, 0, 0}, {0, 0, 0}, {1.0000001f, 1, 1}},
                      ParentCase{"AHairSmaller", {-2.8f, 1.4f, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0.99999994f, 1}}),
    [](const ::testing::TestParamInfo<ParentCase>& param) { return std::string(param.param.name); });

// A turn or a scale leaves a child at the object's origin where it was (a trail on a chip
// that flashes): one asleep until it moves must wake exactly when its position changes to the
// bit, and its world matrix must turn and grow all the same. The cases put the chip off the
// axes, on them, at minus zero, and turn or scale it to values whose zeros change sign or whose
// products overflow.
struct OriginCase {
    const char* name;
    Vector3 cellScale;   // the chip's cell; its place is (0, 0) with a cell scale of 0
    Vector3 chipAt;      // the chip's local position
    Vector3 watcherAt;   // the watching child's local position
    std::function<void(SceneObject* chip)> change;
    bool woken;
    bool readBefore = true;  // the watcher's position was read after it fell asleep
};

void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.name; }

class OriginChildTest : public TransformTest, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(OriginChildTest, AWatcherWakesWhenItsPositionChanges) {
    const OriginCase& c = GetParam();
    SceneObject* chip = SceneObject::Create("chip");
    if (c.cellScale.x != 0) {
        SceneObject* cell = SceneObject::Create("cell");
        cell->SetLocalPosition({-2.37f, 1.11f, 0.01f});
        cell->SetLocalScale(c.cellScale);
        chip->SetParent(cell, false);
    }
    chip->SetLocalPosition(c.chipAt);
    SceneObject* child = SceneObject::Create("trail");
    child->SetParent(chip, false);
    child->SetLocalPosition(c.watcherAt);
    SceneObject* grandchild = SceneObject::Create("glint");
    grandchild->SetParent(child, false);
    grandchild->SetLocalPosition({0.25f, 0, 0});
    auto* watcher = child->AddBehaviour<MoveWatcher>();
    driver.Step();
    ASSERT_EQ(watcher->frames, 1);
    const Vector3 before = FreshPosition(child);
    if (c.readBefore) {
        // The kept world matrices below are fresh as well: they must not stay as they were.
        (void)child->LocalToWorld({});
        (void)grandchild->position();
    }
    c.change(chip);
    const Vector3 after = FreshPosition(child);
    const bool changed = Bits(before.x) != Bits(after.x) || Bits(before.y) != Bits(after.y);
    driver.Step();
    EXPECT_EQ(watcher->frames == 2, c.woken);
    if (changed) {
        EXPECT_EQ(watcher->frames, 2) << "moved without waking";
    }
    ExpectSameBits(child->position(), after, "position");
    const Fresh w = World(child);
    ExpectSameBits(child->LocalToWorld({0.31f, -0.17f, 0}),
                   {w.m[0] * 0.31f + w.m[2] * -0.17f + w.m[4], w.m[1] * 0.31f + w.m[3] * -0.17f + w.m[5], after.z},
                   "LocalToWorld");
    ExpectSameBits(grandchild->position(), FreshPosition(grandchild), "grandchild");
}

void Grow(SceneObject* chip) { chip->SetLocalScale({1.12f, 1.12f, 1}); }
void Turn(SceneObject* chip) { chip->SetLocalAngles({0, 0, 135}); }

constexpr Vector3 kOne{1, 1, 1};
constexpr Vector3 kOff{0.013f, 0.771f, -0.2f};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Changes, OriginChildTest,
    ::testing::Values(
        OriginCase{"ChipGrows", kOne, kOff, {}, Grow, false},
        OriginCase{"ChipTurns", kOne, kOff, {}, Turn, false},
        OriginCase{"ChipPosesInPlace",
                   {}, kOff, {},
                   [](SceneObject* chip) { chip->SetPose(chip->position(), {0, 0, 20}, {0.9f, 0.9f, 1}); }, false},
        OriginCase{"ChipShrinksToNothing", kOne, kOff, {}, [](SceneObject* chip) { chip->SetLocalScale({}); }, false},
        OriginCase{"ChipMirrors", kOne, kOff, {}, [](SceneObject* chip) { chip->SetLocalScale({-1, 1, 1}); }, false},
        OriginCase{"WatcherAtMinusZero", kOne, kOff, {-0.0f, -0.0f, 0}, Turn, false},
        OriginCase{"WatcherOffTheOrigin", kOne, kOff, {0.2f, 0, 0}, Grow, true},
        OriginCase{"WatcherNotReadSince", kOne, kOff, {}, Grow, true, false},
        OriginCase{"ChipMoves", kOne, kOff, {}, [](SceneObject* chip) { chip->SetLocalPosition({0.5f, 0.5f, 0}); }, true},
        // Off a cell, the chip's own place is the world's: zeros of either sign.
        OriginCase{"ChipOnTheAxesGrows", {}, {0, 0, 0}, {}, Grow, false},
        OriginCase{"ChipOnTheAxesTurns", {}, {0, 0, 0}, {}, Turn, false},
        OriginCase{"ChipAtMinusZeroTurns", {}, {-0.0f, -0.0f, 0}, {}, Turn, true},
        OriginCase{"ChipAtMinusZeroGrows", {}, {-0.0f, -0.0f, 0}, {}, Grow, false},
        OriginCase{"ScaleNotANumber", kOne, kOff, {}, [](SceneObject* chip) { chip->SetLocalScale({kNaN, 1, 1}); }, true},
        OriginCase{"ScaleOverflowsUnderABigCell", {1e30f, 1e30f, 1}, kOff, {},
                   [](SceneObject* chip) { chip->SetLocalScale({1e20f, 1e20f, 1}); }, true},
        OriginCase{"ScaleLargeButFinite", {1e10f, 1e10f, 1}, kOff, {},
                   [](SceneObject* chip) { chip->SetLocalScale({1e12f, 1e12f, 1}); }, false}),
    [](const ::testing::TestParamInfo<OriginCase>& param) { return std::string(param.param.name); });

// A move of a chip marks everything below it moved and wakes every one asleep until it moves,
// at any depth, whichever of its siblings have nothing below them or nobody waiting: the glow
// and the trail are leaves, the spark has a glint below it.
struct MoveWakeCase {
    const char* name;
    std::function<void(SceneObject* chip)> move;
};

void PrintTo(const MoveWakeCase& c, std::ostream* os) { *os << c.name; }

class MoveWakeTest : public TransformTest,
                     public ::testing::WithParamInterface<std::tuple<MoveWakeCase, int>> {};

TEST_P(MoveWakeTest, EveryWatcherBelowWakesAndEveryPlaceIsFresh) {
    const auto& [c, watching] = GetParam();
    SceneObject* cell = SceneObject::Create("cell");
    cell->SetLocalPosition({-2.37f, 1.11f, 0.01f});
    cell->SetLocalScale({0.83f, 0.83f, 1});
    SceneObject* chip = SceneObject::Create("chip");
    chip->SetParent(cell, false);
    chip->SetLocalPosition({0.013f, 0.771f, -0.2f});
    std::vector<SceneObject*> below;
    for (const char* name : {"glow", "trail", "spark", "glint"}) {
        SceneObject* go = SceneObject::Create(name);
        go->SetParent(below.size() == 3 ? below[2] : chip, false);
        go->SetLocalPosition({below.size() == 1 ? 0.0f : 0.07f, below.size() == 1 ? 0.0f : -0.05f, 0});
        below.push_back(go);
    }
    std::vector<MoveWatcher*> watchers(below.size(), nullptr);
    for (std::size_t i = 0; i < below.size(); ++i)
        if (watching & (1 << i)) watchers[i] = below[i]->AddBehaviour<MoveWatcher>();
    driver.Step();
    for (SceneObject* go : below) (void)go->position();
    c.move(chip);
    for (std::size_t i = 0; i < below.size(); ++i)
        ExpectSameBits(below[i]->position(), FreshPosition(below[i]), below[i]->name());
    driver.Step();
    for (std::size_t i = 0; i < below.size(); ++i)
        if (watchers[i]) {
            EXPECT_EQ(watchers[i]->frames, 2) << below[i]->name() << " not woken";
        }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveWakeTest,
    ::testing::Combine(
        ::testing::Values(
            MoveWakeCase{"LocalPosition", [](SceneObject* chip) { chip->SetLocalPosition({0.2f, 0.5f, -0.2f}); }},
            MoveWakeCase{"Position",
                         [](SceneObject* chip) { chip->SetPosition(chip->position() + Vector3{0, -0.1371f, 0}); }},
            MoveWakeCase{"PoseThatOnlyMoves",
                         [](SceneObject* chip) {
                             chip->SetPose(chip->position() + Vector3{0.09f, -0.21f, 0}, chip->localAngles(),
                                           chip->localScale());
                         }},
            MoveWakeCase{"PoseThatMovesSpinsAndGrows",
                         [](SceneObject* chip) {
                             chip->SetPose(chip->position() + Vector3{0.09f, -0.21f, 0}, {0, 0, 23.17f},
                                           {1.03f, 1.03f, 1});
                         }}),
        // Which of the glow, trail, spark and glint (bits 0 to 3) wait for a move.
        ::testing::Values(0, 1, 2, 4, 8, 6, 9, 15)),
    [](const ::testing::TestParamInfo<std::tuple<MoveWakeCase, int>>& param) {
        return std::string(std::get<0>(param.param).name) + "Watching" + std::to_string(std::get<1>(param.param));
    });

// A chip that moves again and again, its glow and trail unread in between, marks them only at
// its first move. Whatever happens below it between two moves must make the next move mark
// again: a read of a child (its place, or its world matrix through a point of its space), a
// child that starts waiting for a move, a child that gets a child, a new child. After the next
// move every place below must be fresh to the bit and every watcher woken.
struct MarkCase {
    const char* name;
    // Runs between the two moves; returns the watchers that the second move must wake.
    std::function<std::vector<MoveWatcher*>(SceneObject* chip, std::vector<SceneObject*>& below)> between;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class KeptMarkTest : public TransformTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(KeptMarkTest, WhatHappensBelowBetweenTwoMovesIsMarkedByTheSecond) {
    SceneObject* cell = SceneObject::Create("cell");
    cell->SetLocalPosition({-2.8f, -2.8f, 0});
    SceneObject* chip = SceneObject::Create("chip");
    chip->SetParent(cell, false);
    chip->SetLocalPosition({0, 4.8f, 0});
    std::vector<SceneObject*> below;
    for (const char* name : {"glow", "trail"}) {
        SceneObject* go = SceneObject::Create(name);
        go->SetParent(chip, false);
        below.push_back(go);
    }
    driver.Step();
    for (SceneObject* go : below) (void)go->position();
    const auto fall = [&](float by) { chip->SetPosition(chip->position() + Vector3{0, -by, 0}); };
    fall(0.1371f);
    fall(0.1372f);  // the children are marked already
    const std::vector<MoveWatcher*> watchers = GetParam().between(chip, below);
    driver.Step();  // the watchers fall asleep until their object moves
    fall(0.1373f);
    // Those further down are read between these two moves, those right below the chip not.
    for (SceneObject* go : below)
        if (go->parent() != chip) (void)go->position();
    fall(0.1374f);
    for (SceneObject* go : below) {
        ExpectSameBits(go->position(), FreshPosition(go), go->name());
        const Fresh w = World(go);
        const Vector3 local{0.31f, -0.17f, 0.0f};
        ExpectSameBits(go->LocalToWorld(local),
                       {w.m[0] * local.x + w.m[2] * local.y + w.m[4], w.m[1] * local.x + w.m[3] * local.y + w.m[5],
                        FreshPosition(go).z + local.z},
                       std::string(go->name()) + " LocalToWorld");
    }
    driver.Step();
    for (MoveWatcher* w : watchers) EXPECT_EQ(w->frames, 2) << w->sceneObject()->name() << " not woken";
}

INSTANTIATE_TEST_SUITE_P(
    Between, KeptMarkTest,
    ::testing::Values(
        MarkCase{"Nothing", [](SceneObject*, std::vector<SceneObject*>&) { return std::vector<MoveWatcher*>{}; }},
        MarkCase{"TheGlowIsRead",
                 [](SceneObject*, std::vector<SceneObject*>& below) {
                     (void)below[0]->position();
                     return std::vector<MoveWatcher*>{};
                 }},
        MarkCase{"ThePlaceOfAPointOfTheTrailIsRead",
                 [](SceneObject*, std::vector<SceneObject*>& below) {
                     (void)below[1]->LocalToWorld({0.5f, 0.25f, 0});
                     return std::vector<MoveWatcher*>{};
                 }},
        MarkCase{"TheTrailWaitsForAMove",
                 [](SceneObject*, std::vector<SceneObject*>& below) {
                     return std::vector<MoveWatcher*>{below[1]->AddBehaviour<MoveWatcher>()};
                 }},
        MarkCase{"TheGlowGetsAChildThatWaits",
                 [](SceneObject*, std::vector<SceneObject*>& below) {
                     SceneObject* spark = SceneObject::Create("spark");
                     spark->SetParent(below[0], false);
                     spark->SetLocalPosition({0.07f, -0.05f, 0});
                     below.push_back(spark);
                     return std::vector<MoveWatcher*>{spark->AddBehaviour<MoveWatcher>()};
                 }},
        MarkCase{"ANewChildThatWaits",
                 [](SceneObject* chip, std::vector<SceneObject*>& below) {
                     SceneObject* badge = SceneObject::Create("badge");
                     badge->SetLocalPosition({0.3f, 0.2f, 0});
                     badge->SetParent(chip, true);
                     below.push_back(badge);
                     return std::vector<MoveWatcher*>{badge->AddBehaviour<MoveWatcher>()};
                 }},
        MarkCase{"AChildWithAChildThatWaitsHungBelow",
                 [](SceneObject* chip, std::vector<SceneObject*>& below) {
                     SceneObject* ring = SceneObject::Create("ring");
                     SceneObject* dot = SceneObject::Create("dot");
                     dot->SetParent(ring, false);
                     dot->SetLocalPosition({0.02f, 0.01f, 0});
                     ring->SetParent(chip, false);
                     below.push_back(ring);
                     below.push_back(dot);
                     return std::vector<MoveWatcher*>{dot->AddBehaviour<MoveWatcher>()};
                 }},
        MarkCase{"ACopyHungBelow",
                 [](SceneObject* chip, std::vector<SceneObject*>& below) {
                     SceneObject* original = SceneObject::CreateTemplate("star");
                     SceneObject* point = SceneObject::CreateTemplate("point");
                     point->SetParent(original, false);
                     point->SetLocalPosition({0.01f, 0.02f, 0});
                     SceneObject* star = SceneObject::CloneTemplate(original, chip);
                     SceneObject* copy = star->children().front();
                     below.push_back(star);
                     below.push_back(copy);
                     return std::vector<MoveWatcher*>{copy->AddBehaviour<MoveWatcher>()};
                 }}),
    [](const ::testing::TestParamInfo<MarkCase>& param) { return std::string(param.param.name); });

// Several children of one chip, in every order: watchers at the origin (woken only when their
// place changes), the chip on an axis (their place is worked out), one off the origin, plain
// children, and children with children of their own. Each must end marked as it would alone.
struct SiblingsCase {
    const char* name;
    // Per child: w a watcher at the origin, a one that also puts the chip on an axis, o a
    // watcher off the origin, p plain, W a watcher with a child, P plain with a child.
    const char* children;
    std::function<void(SceneObject* chip)> change;
};

void PrintTo(const SiblingsCase& c, std::ostream* os) { *os << c.name; }

class SiblingsTest : public TransformTest, public ::testing::WithParamInterface<SiblingsCase> {};

TEST_P(SiblingsTest, EachWatcherWakesWhenItsPositionChanges) {
    const SiblingsCase& c = GetParam();
    SceneObject* cell = SceneObject::Create("cell");
    cell->SetLocalPosition({-2.37f, 1.11f, 0.01f});
    SceneObject* chip = SceneObject::Create("chip");
    chip->SetParent(cell, false);
    chip->SetLocalPosition(kOff);
    struct Child {
        SceneObject* go;
        SceneObject* below = nullptr;
        MoveWatcher* watcher = nullptr;
    };
    std::vector<Child> kids;
    for (const char* k = c.children; *k; ++k) {
        Child kid{SceneObject::Create(std::string("child") + *k)};
        kid.go->SetParent(chip, false);
        if (*k == 'a') kid.go->SetLocalPosition({0, 0, 0.3f});
        if (*k == 'o') kid.go->SetLocalPosition({0.2f, -0.1f, 0});
        if (*k == 'W' || *k == 'P') {
            kid.below = SceneObject::Create("below");
            kid.below->SetParent(kid.go, false);
            kid.below->SetLocalPosition({0.25f, 0, 0});
        }
        if (*k != 'p' && *k != 'P') kid.watcher = kid.go->AddBehaviour<MoveWatcher>();
        kids.push_back(kid);
    }
    // On an axis: the chip's own place has a zero, so a turn flips that zero's sign.
    if (std::string_view(c.children).find('a') != std::string_view::npos) chip->SetLocalPosition({2.37f, kOff.y, 0});
    driver.Step();
    std::vector<Vector3> before;
    for (const Child& kid : kids) {
        before.push_back(FreshPosition(kid.go));
        (void)kid.go->position();
        (void)kid.go->LocalToWorld({});
        if (kid.below) (void)kid.below->position();
    }
    c.change(chip);
    std::vector<Vector3> afterChange;
    std::vector<int> frames;
    for (const Child& kid : kids) {
        afterChange.push_back(FreshPosition(kid.go));
        frames.push_back(kid.watcher ? kid.watcher->frames : 0);
    }
    driver.Step();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const Child& kid = kids[i];
        const Vector3 after = afterChange[i];
        const std::string what = std::string(c.name) + " child " + std::to_string(i);
        ExpectSameBits(kid.go->position(), after, what + " position");
        const Fresh w = World(kid.go);
        ExpectSameBits(kid.go->LocalToWorld({0.31f, -0.17f, 0}),
                       {w.m[0] * 0.31f + w.m[2] * -0.17f + w.m[4], w.m[1] * 0.31f + w.m[3] * -0.17f + w.m[5], after.z},
                       what + " LocalToWorld");
        if (kid.below) ExpectSameBits(kid.below->position(), FreshPosition(kid.below), what + " below");
        if (kid.watcher) {
            // One off the origin is woken by any turn or scale; one at it, when its place changed.
            const bool changed = Bits(before[i].x) != Bits(after.x) || Bits(before[i].y) != Bits(after.y);
            EXPECT_EQ(kid.watcher->frames > frames[i], changed || c.children[i] == 'o') << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Children, SiblingsTest,
    ::testing::Values(SiblingsCase{"GlowAndTrail", "pw", Grow}, SiblingsCase{"TrailAndGlow", "wp", Turn},
                      SiblingsCase{"TwoTrails", "ww", Grow}, SiblingsCase{"WithChildrenFirst", "Pww", Grow},
                      SiblingsCase{"WithChildrenBetween", "wWpw", Turn}, SiblingsCase{"OffTheOriginFirst", "owp", Grow},
                      SiblingsCase{"OffTheOriginLast", "pwwo", Turn}, SiblingsCase{"OnAnAxisTurns", "wap", Turn},
                      SiblingsCase{"OnAnAxisGrows", "pawP", Grow},
                      SiblingsCase{"ScaleNotANumber", "wpw",
                                   [](SceneObject* chip) { chip->SetLocalScale({kNaN, 1, 1}); }}),
    [](const ::testing::TestParamInfo<SiblingsCase>& param) { return std::string(param.param.name); });

// Lookups by type through the table kept per kind: many kinds (the table grows), a type that is
// a second base (each kind at its own offset), kinds first met as a miss.
class Heard {
public:
    virtual ~Heard() = default;
    int volume = 0;
};
template <int N>
class Plain : public Cloneable<Plain<N>> {
public:
    double fill[N % 3 + 1] = {};
};
template <int N>
class Loud : public Cloneable<Loud<N>>, public Heard {
public:
    char fill[N * 8 + 1] = {};
};
class LoudBase : public Cloneable<LoudBase>, public Heard {};
class LouderStill : public LoudBase {
public:
    std::unique_ptr<Behaviour> Clone() const override { return std::make_unique<LouderStill>(*this); }
};

template <int... N>
void AddKinds(SceneObject* go, std::integer_sequence<int, N...>) {
    (go->AddBehaviour<Plain<N>>(), ...);
    (go->AddBehaviour<Loud<N>>(), ...);
}

// An object keeps its first answers in place and the later ones apart: either kind of kept
// answer must give way once a behaviour of that type comes or goes. `askedAt` is where the
// type that changes comes among eight asked in turn.
class KeptAnswerTest : public TransformTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeptAnswerTest, AKeptAnswerGivesWayWhenABehaviourComesOrGoes) {
    SceneObject* go = SceneObject::Create("asked");
    auto* p0 = go->AddBehaviour<Plain<0>>();
    auto* p1 = go->AddBehaviour<Plain<1>>();
    auto* p2 = go->AddBehaviour<Plain<2>>();
    auto* p3 = go->AddBehaviour<Plain<3>>();
    auto* p4 = go->AddBehaviour<Plain<4>>();
    auto* p5 = go->AddBehaviour<Plain<5>>();
    // Eight types asked in turn, one of them (Loud<0>) absent at first.
    const int askedAt = GetParam();
    auto askAll = [&] {
        std::vector<void*> answers;
        std::vector<std::function<void*()>> asks{
            [&] { return static_cast<void*>(go->GetBehaviour<Plain<0>>()); },
            [&] { return static_cast<void*>(go->GetBehaviour<Plain<1>>()); },
            [&] { return static_cast<void*>(go->GetBehaviour<Plain<2>>()); },
            [&] { return static_cast<void*>(go->GetBehaviour<Plain<3>>()); },
            [&] { return static_cast<void*>(go->GetBehaviour<Plain<4>>()); },
            [&] { return static_cast<void*>(go->GetBehaviour<Plain<5>>()); },
            [&] { return static_cast<void*>(go->GetBehaviour<MoveWatcher>()); },
        };
        asks.insert(asks.begin() + askedAt, [&] { return static_cast<void*>(go->GetBehaviour<Loud<0>>()); });
        for (auto& ask : asks) answers.push_back(ask());
        return answers;
    };
    std::vector<void*> want{p0, p1, p2, p3, p4, p5, nullptr};
    want.insert(want.begin() + askedAt, nullptr);
    EXPECT_EQ(askAll(), want) << "first asked";
    EXPECT_EQ(askAll(), want) << "asked again, from the kept answers";

    auto* loud = go->AddBehaviour<Loud<0>>();
    want[static_cast<std::size_t>(askedAt)] = loud;
    EXPECT_EQ(askAll(), want) << "after a behaviour of the absent type came";

    auto* second = go->AddBehaviour<Loud<0>>();
    Behaviour::Destroy(loud);
    driver.Step();
    want[static_cast<std::size_t>(askedAt)] = second;
    EXPECT_EQ(askAll(), want) << "after the first of that type went";

    Behaviour::Destroy(p2);
    driver.Step();
    want[static_cast<std::size_t>(askedAt <= 2 ? 3 : 2)] = nullptr;
    EXPECT_EQ(askAll(), want) << "after another type's only behaviour went";
}

INSTANTIATE_TEST_SUITE_P(Places, KeptAnswerTest, ::testing::Values(0, 3, 5, 7));

TEST_F(TransformTest, LookupsByTypeAnswerAsCastingEachBehaviour) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 3; ++i) {
        SceneObject* go = SceneObject::Create("kinds" + std::to_string(i));
        if (i == 1) go->AddBehaviour<LouderStill>();
        AddKinds(go, std::make_integer_sequence<int, 20>{});
        go->AddBehaviour<LoudBase>();
        objects.push_back(go);
    }
    objects.push_back(SceneObject::CloneTemplate(objects[1]));
    for (SceneObject* go : objects) {
        std::vector<Heard*> cast;
        std::vector<LoudBase*> castBase;
        for (const auto& b : go->behaviours()) {
            if (auto* h = dynamic_cast<Heard*>(b.get())) cast.push_back(h);
            if (auto* l = dynamic_cast<LoudBase*>(b.get())) castBase.push_back(l);
        }
        EXPECT_EQ(go->GetBehaviours<Heard>(), cast) << go->name();
        EXPECT_EQ(go->GetBehaviour<Heard>(), cast.front()) << go->name();
        EXPECT_EQ(go->GetBehaviours<LoudBase>(), castBase) << go->name();
        std::vector<Heard*> each;
        go->ForEachBehaviour<Heard>([&each](Heard* h) { each.push_back(h); });
        EXPECT_EQ(each, cast) << go->name();
        Plain<7>* seventh = nullptr;
        for (const auto& b : go->behaviours())
            if ((seventh = dynamic_cast<Plain<7>*>(b.get()))) break;
        EXPECT_EQ(go->GetBehaviour<Plain<7>>(), seventh) << go->name();
        EXPECT_EQ(go->GetBehaviour<MoveWatcher>(), nullptr);
        for (Heard* h : cast) h->volume += 1;  // every pointer is a whole Heard
    }
    SceneObject* parent = SceneObject::Create("parent");
    parent->AddBehaviour<Plain<3>>();
    objects[2]->SetParent(parent, false);
    EXPECT_EQ(parent->FindBehaviourBelow<Heard>(), objects[2]->GetBehaviours<Heard>().front());
}

// A message reaches the behaviours the object had when it was sent, in order, except those
// destroyed on the way; one added on the way does not hear it. With few behaviours and with
// more than the list kept on the stack holds.
class Greeted : public Cloneable<Greeted> {
public:
    int index = 0;
    std::vector<int>* heard = nullptr;
    std::function<void(Greeted*)> onHear;
    bool ReceiveMessage(std::string_view message) override {
        if (message != "Hello") return false;
        heard->push_back(index);
        if (onHear) onHear(this);
        return true;
    }
};

class SendTest : public TransformTest, public ::testing::WithParamInterface<int> {};

TEST_P(SendTest, AMessageReachesTheBehavioursTheObjectHadWhenItWasSent) {
    const int count = GetParam();
    SceneObject* go = SceneObject::Create("greeted");
    std::vector<int> heard;
    std::vector<Greeted*> all;
    for (int i = 0; i < count; ++i) {
        auto* g = go->AddBehaviour<Greeted>();
        g->index = i;
        g->heard = &heard;
        all.push_back(g);
        if (i % 2) go->AddBehaviour<Plain<1>>();  // others in between, who know no messages
    }
    all[1]->onHear = [&](Greeted*) {
        Behaviour::Destroy(all.back());
        auto* late = go->AddBehaviour<Greeted>();
        late->index = 99;
        late->heard = &heard;
    };
    EXPECT_TRUE(go->Send("Hello"));
    std::vector<int> expected;
    for (int i = 0; i + 1 < count; ++i) expected.push_back(i);
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(go->Send("Goodbye", false));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SendTest, ::testing::Values(3, 20));

}  // namespace
