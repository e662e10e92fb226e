#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/scene_fixture.h"
#include "../support/window_fixture.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "host/app_window.h"
#include "host/camera.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/object.h"
#include "host/random.h"
#include "host/renderer.h"
#include "host/screen.h"
#include "host/screen_painter.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "host/sdl/sdl_window_factory.h"
#include "tools/assets_dir.h"
#include "tools/window_game.h"

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Unpack(std::uint32_t argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f};
}

// The chip colour index a patch of pixels reads as, by hue; -1 when it is too grey to tell.
int ColourOf(Rgb c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    if (mx - mn < 0.15f) return -1;
    float h = 0;
    if (mx == c.r) h = 60.0f * ((c.g - c.b) / (mx - mn));
    else if (mx == c.g) h = 60.0f * ((c.b - c.r) / (mx - mn)) + 120.0f;
    else h = 60.0f * ((c.r - c.g) / (mx - mn)) + 240.0f;
    if (h < 0) h += 360.0f;
    if (h < 15 || h >= 335) return 0;   // red
    if (h < 40) return 5;               // orange
    if (h < 70) return 3;               // yellow
    if (h < 170) return 1;              // green
    if (h < 250) return 2;              // blue
    return 4;                           // purple
}

// Draws the game off screen with the SDL back end and the software renderer, as `chipfall
// shot` does.
class WindowRenderTest : public window_test::OffscreenWindowFixture {
protected:
    WindowRenderTest() : OffscreenWindowFixture(7) {}

    void SetUp() override {
        OffscreenWindowFixture::SetUp();
        OpenWindow();
    }

    void Frame(std::vector<std::uint32_t>& pixels, int& w, int& h) {
        window->Render();
        ASSERT_TRUE(window->ReadPixels(pixels, w, h));
    }
};

TEST_F(WindowRenderTest, EveryCellShowsTheColourOfItsChip) {
    ASSERT_EQ(window_test::StartLevel(1, 7), "");
    host::FrameDriver(1.0 / 60.0).StepFrames(120);  // the zoom has ended, the chips rest

    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    Frame(pixels, w, h);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    ASSERT_TRUE(FieldAssistant::main && FieldAssistant::main->field);
    const host::Camera* camera = host::Camera::current;
    ASSERT_TRUE(camera);

    int checked = 0, matched = 0;
    std::string misses;
    for (int x = 0; x < FieldAssistant::width(); ++x)
        for (int y = 0; y < FieldAssistant::height(); ++y) {
            Slot* slot = FieldAssistant::main->GetSlot(x, y);
            Chip* chip = slot ? slot->GetChip() : nullptr;
            if (!chip || chip->id < 0 || chip->id > 5) continue;
            // A patch a little below the chip's centre, away from the art's highlights.
            const host::Vector3 s = camera->WorldToScreen(slot->sceneObject()->position() + host::Vector3{0, -0.06f, 0});
            Rgb sum{0, 0, 0};
            int n = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int px = static_cast<int>(s.x) + dx, py = static_cast<int>(s.y) + dy;
                    if (px < 0 || py < 0 || px >= w || py >= h) continue;
                    const Rgb c = Unpack(pixels[static_cast<std::size_t>(py * w + px)]);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                    ++n;
                }
            ASSERT_GT(n, 0) << "cell " << x << "," << y << " is off screen";
            const int seen = ColourOf({sum.r / n, sum.g / n, sum.b / n});
            ++checked;
            if (seen == chip->id) ++matched;
            else misses += " (" + std::to_string(x) + "," + std::to_string(y) + ": chip " + std::to_string(chip->id) +
                           " seen " + std::to_string(seen) + ")";
        }
    ASSERT_GE(checked, 40);
    // Tolerant: art may shade a cell's centre, but nearly every cell must read right.
    EXPECT_GE(matched * 10, checked * 9) << matched << " of " << checked << " cells match:" << misses;
}

// Paints one line of text in the middle of the screen.
class TextPainter : public host::Cloneable<TextPainter, host::ScreenPainter> {
public:
    std::string text;
    void Paint(host::Renderer& r) override {
        host::TextDraw t;
        t.text = text;
        t.position = {270, 480};
        t.alignment = {0.5f, 0.5f};
        t.pixelHeight = 48;
        t.color = {1, 1, 1, 1};
        r.DrawText(t);
    }
};

int LitPixels(const std::vector<std::uint32_t>& pixels) {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) {
        const Rgb c = Unpack(p);
        return c.r + c.g + c.b > 1.5f;
    }));
}

TEST_F(WindowRenderTest, CyrillicTextDraws) {
    host::SceneObject* go = host::SceneObject::Create("Label");
    auto* painter = go->AddBehaviour<TextPainter>();
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    Frame(pixels, w, h);
    ASSERT_EQ(LitPixels(pixels), 0) << "the empty frame is dark";

    painter->text = "Уровень пройден! Ещё раз?";
    Frame(pixels, w, h);
    const int cyrillic = LitPixels(pixels);
    EXPECT_GT(cyrillic, 800) << "the Cyrillic line left too few lit pixels";

    // Real glyphs, not boxes for missing ones: the measure of a Cyrillic word differs from
    // that of a word of the same length in another script only a little.
    host::TextDraw probe;
    probe.pixelHeight = 48;
    probe.text = "Жжжж";
    const host::Vector2 zhe = host::Renderer::Current().MeasureText(probe);
    probe.text = "ііі";
    const host::Vector2 narrow = host::Renderer::Current().MeasureText(probe);
    EXPECT_GT(zhe.x, narrow.x * 2) << "Ж is a wide letter, і a narrow one";
}

}  // namespace
