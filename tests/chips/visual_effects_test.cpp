/*
 * Runs the board's visual effects frame by frame and checks what the scene then holds: lightning
 * between two objects, score bubbles, particle bursts and clips that hand over to one another.
 * Templates in `content` are prepared first, copies are made from them, and Step or StepSeconds
 * then passes the frames in which the copies act. Effects that remove themselves are held in
 * host::Ref, which tests false once its object is gone, so it can still be asked afterwards. The
 * clip library and the scene's unseen flag are shared state, handled by EnsureClip and
 * UnseenWhile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/bombs_fixture.h"
#include "board/board_effects.h"
#include "chips/chip_animation_event.h"
#include "chips/particle_effect.h"
#include "host/animation.h"
#include "host/animation_clip.h"
#include "host/animation_clips.h"
#include "host/particle_system.h"

using bombs_test::BombsFixture;
using host::Vector3;

namespace {

// Adds a clip of that name and length unless the library already has one.
void EnsureClip(const std::string& name, float length, host::WrapMode wrap = host::WrapMode::Once) {
    // A clip already in the library wins whatever its length, so tests read the length back
    // through ClipLength instead of relying on the value passed in.
    if (host::AnimationClips::Find(name)) return;
    host::AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.wrapMode = wrap;
    host::AnimationClips::Add(clip);
}

// The result of Find is used unchecked, so the clip must already be in the library; call
// EnsureClip first.
float ClipLength(const std::string& name) { return host::AnimationClips::Find(name)->length; }

// Nothing draws while it lives (as in the simulator), or the scene is seen again.
struct UnseenWhile {
    explicit UnseenWhile(bool unseen) { host::Scene::SetUnseen(unseen); }
    // Runs also when a failed ASSERT leaves the test early, so the next test does not start
    // unseen. It sets the flag to seen, not to its earlier value, so two of these must not be
    // nested.
    ~UnseenWhile() { host::Scene::SetUnseen(false); }
    // A copy would switch drawing back on at its own end while the first object still lives.
    UnseenWhile(const UnseenWhile&) = delete;
    UnseenWhile& operator=(const UnseenWhile&) = delete;
};

// --- Lightning -------------------------------------------------------------------------------

class LightningTest : public BombsFixture {
protected:
    void SetUp() override {
        BombsFixture::SetUp();
        from = host::SceneObject::Create("From");
        to = host::SceneObject::Create("To");
        to->SetPosition({4, 0, 0});
    }

    Lightning* Make(int bend) {
        Lightning* l = Lightning::CreateLightning(bend, from, to, host::Color{0.3f, 0.5f, 0.75f, 1});
        // This is the frame in which the bolt first rolls its bends, so tests that count frames or
        // rolls start from one.
        Step();
        return l;
    }
    // Returns a copy, so points taken now can be compared with those of later frames.
    std::vector<Vector3> Points(const Lightning* l) const { return l->line->positions; }

    host::SceneObject* from = nullptr;
    host::SceneObject* to = nullptr;
};

TEST_F(LightningTest, RunsFromEndToEndThroughItsBends) {
    Lightning* l = Make(3);
    ASSERT_NE(l, nullptr);
    const std::vector<Vector3> p = Points(l);
    // Three bends and the two ends make five points.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p.front(), from->position());
    EXPECT_EQ(p.back(), to->position());
    EXPECT_EQ(l->line->startColor, l->color);
    EXPECT_EQ(l->line->endColor, l->color);
    // Inner points stray at most a tenth of the length on each axis from the straight line.
    for (int k = 1; k <= 3; ++k) {
        // Five points make four segments, so point k belongs k/4 of the way along: a quarter, a
        // half, three quarters.
        const Vector3 straight = Vector3::Lerp(from->position(), to->position(), k / 4.0f);
        // A tenth of the length of 4 is 0.4; the small extra allows for float rounding.
        EXPECT_LE(std::abs(p[static_cast<std::size_t>(k)].x - straight.x), 0.4f + 1e-5f);
        EXPECT_LE(std::abs(p[static_cast<std::size_t>(k)].y - straight.y), 0.4f + 1e-5f);
        EXPECT_EQ(p[static_cast<std::size_t>(k)].z, 0);
    }
}

TEST_F(LightningTest, EndsInOnePlaceDrawEveryPointThere) {
    to->SetPosition({1, 2, 0});
    from->SetPosition({1, 2, 0});
    // With no length the allowed stray is 0 as well, so the inner points must equal the ends
    // exactly. A division by the length would give NaN, which fails this comparison.
    Lightning* l = Make(3);
    for (const Vector3& p : Points(l)) EXPECT_EQ(p, Vector3(1, 2, 0));
}

// Three re-rolls a second; between them the inner points move only with the ends.
TEST_F(LightningTest, RerollsItsBendsThreeTimesASecond) {
    Lightning* l = Make(3);
    std::vector<Vector3> bends = l->bendPoint;
    int rolls = 1;  // the first frame rolls
    for (int frame = 1; frame < 120; ++frame) {
        // Read before the end moves, so that the difference below covers one frame only.
        const Vector3 before = l->line->GetPosition(1);
        to->SetPosition(to->position() + Vector3(0, 0.01f, 0));
        Step();
        if (l->bendPoint != bends) {
            ++rolls;
            bends = l->bendPoint;
        } else {
            // Point 1 sits a quarter of the way along: it follows a quarter of the end's step.
            EXPECT_NEAR(l->line->GetPosition(1).y - before.y, 0.0025f, 1e-4f) << "frame " << frame;
        }
    }
    // Make ran the first frame and the loop 119 more. At three rolls a second, six rolls in 120
    // frames mean two seconds, or a roll about every 20 frames.
    EXPECT_EQ(rolls, 6);
}

TEST_F(LightningTest, FadesWhereItWasOnceAnEndIsCleared) {
    EnsureClip("LightningFadeOut", 0.25f);
    // Added to the template before Make, so that the bolt's copy can play the fade. The next test
    // adds no Animation, and there the bolts are gone within two frames.
    content->content.at("Lightning")->AddBehaviour<host::Animation>();
    host::Ref<Lightning> l = Make(2);
    const std::vector<Vector3> drawn = Points(l.Get());
    l->end = nullptr;
    // The start moves in the same frame in which the end is cleared. A bolt that still followed it
    // would draw its first point at (-3, -3, 0) and fail the comparison with the old points.
    from->SetPosition({-3, -3, 0});
    Step();
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->destroing);
    EXPECT_EQ(Points(l.Get()).front(), drawn.front());
    EXPECT_EQ(Points(l.Get()).back(), drawn.back());
    // The limit comes from the clip's real length, with 0.2 s to spare for the frames around it.
    driver.StepUntil([&] { return !l; }, ClipLength("LightningFadeOut") + 0.2);
    EXPECT_FALSE(l);
}

TEST_F(LightningTest, FadesWhenAnEndIsDestroyedOrHidden) {
    host::Ref<Lightning> gone = Make(2);
    // The second bolt has an end of its own, because `to` is destroyed for the first. Both share
    // `from`, which stays untouched, so only the far end can be what finishes them.
    host::SceneObject* other = host::SceneObject::Create("Other");
    host::Ref<Lightning> hidden = Lightning::CreateLightning(2, from, other, host::Color::White());
    Step();
    host::SceneObject::Destroy(to);
    other->SetActive(false);
    Step(2);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(hidden);
}

TEST_F(LightningTest, HangsUnderTheBoard) {
    // The board comes first, since the bolt is expected to hang under its "Slots" object.
    Filled(2, 2);
    Lightning* l = Make(2);
    ASSERT_NE(l->sceneObject()->parent(), nullptr);
    EXPECT_EQ(l->sceneObject()->parent()->name(), "Slots");
}

// --- Score bubble ----------------------------------------------------------------------------

class ScoreBubbleTest : public BombsFixture {
protected:
    void SetUp() override {
        BombsFixture::SetUp();
        EnsureClip("ScoreBubbleRise", 0.9f);
        // Changed on the template, so bubbles made later start their clip by themselves.
        auto* a = content->content.at("ScoreBubble")->AddBehaviour<host::Animation>();
        a->clip = "ScoreBubbleRise";
        a->playAutomatically = true;
    }
    // Null stands for no bubble and for several alike; a result that is not null proves there is
    // exactly one.
    static ScoreBubble* Only() {
        const auto all = host::Scene::FindAll<ScoreBubble>();
        return all.size() == 1 ? all.front() : nullptr;
    }
};

TEST_F(ScoreBubbleTest, ShowsThePointsInTheColourOfTheChip) {
    Filled(3, 3);
    host::SceneObject* at = host::SceneObject::Create("At");
    at->SetPosition({0.7f, -0.7f, 0});
    ScoreBubble::Bubbling(5, at, 2);
    Step();
    ScoreBubble* b = Only();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text->text, "5");
    EXPECT_EQ(b->text->color, (host::Color{0.3f, 0.8f, 1.0f, 1}));
    EXPECT_EQ(b->sceneObject()->parent()->name(), "Slots");
    // Hanging the bubble under "Slots" must not shift it away from the object it was made for.
    EXPECT_EQ(b->sceneObject()->position(), at->position());
}

TEST_F(ScoreBubbleTest, ScoringAChipShowsABubbleOnIt) {
    Filled(3, 3);
    Chip* c = ChipAt(1, 1);
    c->SetScore(0.5f);
    Step();
    ScoreBubble* b = Only();
    ASSERT_NE(b, nullptr);
    // A chip score of 0.5 comes out as 5 points.
    EXPECT_EQ(b->score, 5);
    EXPECT_EQ(b->colorID, c->id);
    EXPECT_EQ(b->sceneObject()->position(), c->sceneObject()->position());
}

TEST_F(ScoreBubbleTest, GoesWhenItsClipEnds) {
    Filled(1, 1);
    ScoreBubble::Bubbling(10, ChipAt(0, 0)->sceneObject(), 0);
    Step();
    host::Ref<ScoreBubble> b = Only();
    ASSERT_TRUE(b);
    // With a clip of 0.9 s this stops after about 0.7 s, when the bubble must still be there; the
    // next 0.4 s lead to about 1.1 s, past the end.
    StepSeconds(ClipLength("ScoreBubbleRise") - 0.2);
    EXPECT_TRUE(b);
    StepSeconds(0.4);
    EXPECT_FALSE(b);
}

TEST_F(ScoreBubbleTest, AColourlessChipShowsNoBubble) {
    Filled(1, 1);
    // A stone has no colour, so scoring it adds nothing to the session either.
    Chip* stone = fa->GetNewStone(0, 0, CellPos(0, 0));
    stone->SetScore(1);
    Step();
    EXPECT_EQ(Only(), nullptr);
    EXPECT_EQ(session->score, 0);
}

// Where nothing draws, a scored chip shows no bubble; its points count all the same.
TEST_F(ScoreBubbleTest, WhereNothingDrawsScoringShowsNoBubbleButCountsThePoints) {
    Filled(2, 1);
    for (const bool unseen : {false, true}) {
        SCOPED_TRACE(unseen ? "unseen" : "seen");
        const UnseenWhile mode(unseen);
        const int before = session->score;
        // Each pass scores a chip of its own: column 0 when seen, column 1 when unseen. The
        // session's score runs on from pass to pass, hence the difference from `before`.
        ChipAt(unseen ? 1 : 0, 0)->SetScore(0.5f);
        Step();
        EXPECT_EQ(session->score - before, 5);
        EXPECT_EQ(host::Scene::FindAll<ScoreBubble>().size(), unseen ? 0u : 1u);
        // Waits out the first pass's bubble, so that the second pass starts with none.
        StepSeconds(ClipLength("ScoreBubbleRise") + 0.2);
        EXPECT_EQ(Only(), nullptr);
    }
}

// --- Particle effect -------------------------------------------------------------------------

class ParticleEffectTest : public BombsFixture {
protected:
    host::SceneObject* Burst(bool kill) {
        host::SceneObject* t = Template(kill ? "TestBurst" : "TestSpark");
        auto* ps = t->AddBehaviour<host::ParticleSystem>();
        ps->duration = 0.5f;
        ps->startLifetime = 0.5f;
        auto* effect = t->AddBehaviour<ParticleEffect>();
        effect->killAfterLifetime = kill;
        effect->sortingLayer = "Effects";
        effect->sortingOrder = 3;
        // Returns a copy of the template; the template stays in `content` under its name and can
        // be copied again.
        return content->GetItem(t->name(), {0, 0, 0});
    }
};

// It stays for one cycle and its particles' lifetime: 0.5 s + 0.5 s here.
TEST_F(ParticleEffectTest, RemovesItselfOnceItsParticlesHaveDied) {
    Filled(2, 2);
    host::Ref<host::SceneObject> burst = Burst(true);
    Step();
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->parent()->name(), "Slots");
    // The template set layer and order on the ParticleEffect only; by now they must have reached
    // the particle system.
    const auto* ps = burst->GetBehaviour<host::ParticleSystem>();
    EXPECT_EQ(ps->sortingLayerName, "Effects");
    EXPECT_EQ(ps->sortingOrder, 3);
    // About 0.85 s is short of the full second, and 0.3 s more makes about 1.15 s, just beyond it.
    StepSeconds(0.85);
    EXPECT_TRUE(burst);
    StepSeconds(0.3);
    EXPECT_FALSE(burst);
}

// Where nothing draws, a burst makes no particles and leaves the passes, yet it goes at the
// same time as one that is seen: its life is told by its settings, not by its particles.
TEST_F(ParticleEffectTest, WhereNothingDrawsABurstMakesNoParticlesAndGoesAtItsTime) {
    Filled(2, 2);
    for (const bool unseen : {false, true}) {
        SCOPED_TRACE(unseen ? "unseen" : "seen");
        const UnseenWhile mode(unseen);
        // The seen pass has to come first: its Burst call registers "TestBurst", which the unseen
        // pass only copies.
        host::Ref<host::SceneObject> burst = unseen ? content->GetItem("TestBurst", {0, 0, 0}) : Burst(true);
        // Set on the copy before its first frame, so both passes have to do it: 8 particles at
        // time 0.
        burst->GetBehaviour<host::ParticleSystem>()->bursts = {{0, 8}};
        Step();
        Step();
        ASSERT_TRUE(burst);
        const auto* ps = burst->GetBehaviour<host::ParticleSystem>();
        EXPECT_EQ(ps->particleCount(), unseen ? 0 : 8);
        EXPECT_EQ(ps->framesAsleep(), unseen);
        StepSeconds(0.8);
        EXPECT_TRUE(burst);
        StepSeconds(0.3);
        EXPECT_FALSE(burst);
    }
}

// A board piece's effect (the crumbs of a broken blocker) is made only where it can be seen.
TEST_F(ParticleEffectTest, ABoardEffectIsMadeOnlyWhereItCanBeSeen) {
    Filled(1, 1);
    Template("TestCrumbs")->AddBehaviour<host::ParticleSystem>();
    for (const bool unseen : {false, true}) {
        SCOPED_TRACE(unseen ? "unseen" : "seen");
        const UnseenWhile mode(unseen);
        // Taken as a difference, because the template or the effect of the earlier pass may be
        // among the systems found.
        const std::size_t before = host::Scene::FindAll<host::ParticleSystem>().size();
        BoardEffects::Effect("TestCrumbs", {0.7f, 0, 0});
        Step();
        EXPECT_EQ(host::Scene::FindAll<host::ParticleSystem>().size() - before, unseen ? 0u : 1u);
    }
}

TEST_F(ParticleEffectTest, StaysWhenToldNotToKillItself) {
    host::Ref<host::SceneObject> spark = Burst(false);
    // Three times the one second after which the same settings remove a burst that may kill
    // itself.
    StepSeconds(3);
    EXPECT_TRUE(spark);
}

// --- Clip hand-over --------------------------------------------------------------------------

TEST_F(BombsFixture, AClipEventHandsOverToTheNamedClip) {
    // Built by hand, because EnsureClip gives a clip no events.
    host::AnimationClip first;
    first.name = "BombsTestFirst";
    first.length = 0.5f;
    // At 0.2 s the event calls PlayAnimation with the second clip's name as its argument.
    first.events.push_back({0.2f, "PlayAnimation", "BombsTestSecond"});
    host::AnimationClips::Add(first);
    EnsureClip("BombsTestSecond", 1.0f, host::WrapMode::Loop);

    host::SceneObject* go = host::SceneObject::Create("Chip");
    auto* anim = go->AddBehaviour<host::Animation>();
    // This behaviour sits beside the Animation and receives the event.
    go->AddBehaviour<ChipAnimationEvent>();
    anim->Play("BombsTestFirst");
    StepSeconds(0.1);
    EXPECT_FALSE(anim->IsPlaying("BombsTestSecond"));
    // After 0.1 s the event at 0.2 s is still to come; after 0.6 s in all it has fired, and the
    // looping second clip is still running.
    StepSeconds(0.5);
    EXPECT_TRUE(anim->IsPlaying("BombsTestSecond"));
    EXPECT_FALSE(anim->IsPlaying("BombsTestFirst"));
}

}  // namespace
