#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/scene_fixture.h"
#include "../support/window_fixture.h"
#include "host/app_window.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/object.h"
#include "host/renderer.h"
#include "host/screen.h"
#include "host/screen_painter.h"
#include "host/sdl/sdl_renderer.h"
#include "host/sdl/sdl_window_factory.h"
#include "input/scripted_input.h"
#include "session/session_assistant.h"
#include "tools/assets_dir.h"
#include "tools/window_game.h"

namespace {

// The window keeps its last picture and repaints only where the drawing changed. These tests
// hold it to the picture a whole repaint gives, pixel for pixel.
class RepaintTest : public window_test::OffscreenWindowFixture {
protected:
    RepaintTest() : OffscreenWindowFixture(3) {}

    void Open() {
        OpenWindow();
        drawing = dynamic_cast<host::sdl::SdlRenderer*>(&host::Renderer::Current());
        ASSERT_TRUE(drawing);
    }

    std::vector<std::uint32_t> Draw() {
        window->Render();
        std::vector<std::uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(window->ReadPixels(pixels, w, h));
        return pixels;
    }

    // Plays `level` from its start: the zoom, a quiet spell, then twice the best move and the
    // cascade it sets off, drawing every frame. Returns the frames drawn.
    std::vector<std::vector<std::uint32_t>> Play(int level, bool whole) {
        Open();
        drawing->repaintWhole = whole;
        EXPECT_EQ(window_test::StartLevel(level, 11), "");
        std::vector<std::vector<std::uint32_t>> frames;
        host::FrameDriver driver(1.0 / 60.0);
        int keptLayers = 0;
        const std::function<void()> step = [&] {
            driver.Step();
            frames.push_back(Draw());
            keptLayers = std::max(keptLayers, drawing->lastFrame().keptLayers);
        };
        const auto swapBest = [&] {
            std::optional<Move> best;
            if (SessionAssistant::main)
                for (const Move& m : SessionAssistant::main->FindMoves())
                    if (!best || m.potencial > best->potencial) best = m;
            EXPECT_TRUE(best) << "level " << level << " has no move";
            if (best)
                ScriptedInput::Swap(step, best->fromX, best->fromY, best->toX != best->fromX ? Side::Right : Side::Top);
        };
        // The second swap comes once the backdrop and the board have been composed.
        for (int i = 0; i < 70; ++i) step();
        swapBest();
        for (int i = 0; i < 60; ++i) step();
        for (int quiet = 0, i = 0; quiet < 20 && i < 300; ++i) {
            step();
            quiet = SessionAssistant::main && SessionAssistant::main->CanIWait() ? quiet + 1 : 0;
        }
        swapBest();
        for (int i = 0; i < 30; ++i) step();
        if (!whole) {
            EXPECT_GE(keptLayers, 2) << "the backdrop and the board were composed";
        }
        host::Scene::Clear();
        return frames;
    }

    host::sdl::SdlRenderer* drawing = nullptr;
};

// Where two pictures differ first, for the failure message.
std::string FirstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return "(" + std::to_string(i % 540) + ", " + std::to_string(i / 540) + ")";
    return a.size() == b.size() ? "nowhere" : "in size";
}

class RepaintLevelTest : public RepaintTest, public ::testing::WithParamInterface<int> {};

TEST_P(RepaintLevelTest, EveryFramePaintedInPartsIsThePictureOfAWholeRepaint) {
    const auto parts = Play(GetParam(), false);
    const auto whole = Play(GetParam(), true);
    ASSERT_EQ(parts.size(), whole.size());
    int differing = 0;
    std::string first;
    for (std::size_t f = 0; f < parts.size(); ++f)
        if (parts[f] != whole[f] && differing++ == 0)
            first = "frame " + std::to_string(f) + " at " + FirstDifference(parts[f], whole[f]);
    EXPECT_EQ(differing, 0) << differing << " of " << parts.size() << " frames differ, the first " << first;
}

// A plain board, jelly, a clock that counts down, blocks with walls and a bomb.
INSTANTIATE_TEST_SUITE_P(Levels, RepaintLevelTest, ::testing::Values(1, 3, 6, 10));

TEST_F(RepaintTest, ArtRasterisedBesideTheDrawingEndsAsThePictureMadeAtOnce) {
    const auto play = [&](bool async) {
        Open();
        drawing->sprites().SetAsync(async);
        EXPECT_EQ(window_test::StartLevel(10, 1), "");
        host::FrameDriver driver(1.0 / 60.0);
        for (int i = 0; i < 150; ++i) {
            driver.Step();
            Draw();
        }
        // The thread finishes what the frames asked for; the next frames take it.
        for (int i = 0; i < 500 && drawing->sprites().Rasterising(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Draw();
        }
        EXPECT_FALSE(drawing->sprites().Rasterising());
        Draw();
        auto last = Draw();
        host::Scene::Clear();
        return last;
    };
    const auto beside = play(true);
    const auto atOnce = play(false);
    EXPECT_TRUE(beside == atOnce) << "they differ at " << FirstDifference(beside, atOnce);
}

// A backdrop and a line of text that changes now and then.
class Label : public host::Cloneable<Label, host::ScreenPainter> {
public:
    std::string text = "Score 0";
    void Paint(host::Renderer& r) override {
        r.DrawSprite("background", {0, 0, 540, 960}, {1, 1, 1, 1});
        r.DrawSpriteSliced("panel", {100, 100, 340, 120}, 30, {1, 1, 1, 0.96f});
        host::TextDraw t;
        t.text = text;
        t.position = {270, 160};
        t.alignment = {0.5f, 0.5f};
        t.pixelHeight = 40;
        t.color = {1, 1, 1, 1};
        r.DrawText(t);
    }
};

TEST_F(RepaintTest, AStillFrameRepaintsNothingAndAChangedTextLittleMore) {
    Open();
    WindowGameOptions options;
    options.assets = DefaultAssetsDir();
    std::string error;
    ASSERT_TRUE(StartWindowGame(options, false, error)) << error;
    host::Scene::Clear();
    auto* label = host::SceneObject::Create("Label")->AddBehaviour<Label>();
    for (int i = 0; i < 3; ++i) Draw();  // art and panel at their steady sizes
    Draw();
    EXPECT_EQ(drawing->lastFrame().pixels, 0) << "nothing changed";
    EXPECT_GT(drawing->lastFrame().calls, 0);

    label->text = "Score 120";
    const auto changed = Draw();
    const auto& stats = drawing->lastFrame();
    EXPECT_FALSE(stats.whole);
    EXPECT_GT(stats.pixels, 0);
    EXPECT_LT(stats.pixels, 540 * 960 / 20) << "a line of text is a small part of the screen";
    drawing->repaintWhole = true;
    EXPECT_EQ(changed, Draw()) << "the partial repaint matches the whole one";
}

}  // namespace
