#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "host/app_window.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/sdl/sdl_window_factory.h"
#include "input/scripted_input.h"
#include "session/session_assistant.h"
#include "tools/assets_dir.h"
#include "tools/window_game.h"

// Drawing one frame of a level in an off-screen 1080 x 1920 window with the software
// renderer. The level is started and left to settle (untimed); each iteration steps one
// frame of play (untimed) and draws it (timed), as the window does between two presents.

namespace {

struct DrawWindow {
    std::unique_ptr<host::AppWindow> window;
    host::FrameDriver frames{1.0 / 60.0};

    DrawWindow(int level, int width, int height, benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        host::AppWindow::SetFactory(&host::sdl::CreateSdlWindow);
        window = host::AppWindow::Create();
        host::WindowOptions wo;
        wo.offscreen = true;
        wo.width = width;
        wo.height = height;
        std::string error;
        if (!window || !window->Open(wo, error)) {
            state.SkipWithError(("no off-screen window: " + error).c_str());
            window.reset();
            return;
        }
        WindowGameOptions options;
        options.assets = DefaultAssetsDir();
        options.levelNumber = level;
        if (!StartWindowGame(options, false, error)) {
            state.SkipWithError(error.c_str());
            window->Close();
            window.reset();
            return;
        }
    }
    // The level's opening: two seconds of play, drawn as the window draws them.
    void Settle() {
        for (int i = 0; i < 120; ++i) {
            frames.Step();
            window->Render();
        }
    }
    ~DrawWindow() {
        host::Scene::Clear();
        if (window) window->Close();
    }
};

}  // namespace

// A frame of a level in play: the board settled after its opening zoom, the display around it.
static void BM_DrawFrame(benchmark::State& state) {
    DrawWindow w(static_cast<int>(state.range(0)), 1080, 1920, state);
    if (!w.window) return;
    w.Settle();
    for (auto _ : state) {
        state.PauseTiming();
        w.frames.Step();
        state.ResumeTiming();
        w.window->Render();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Frames while the board is busy: each time it falls quiet, the best move is swapped (untimed),
// and the frames of the swap, the matches, falls and refills it sets off are drawn (timed).
static void BM_DrawFrameBusy(benchmark::State& state) {
    DrawWindow w(static_cast<int>(state.range(0)), 1080, 1920, state);
    if (!w.window) return;
    w.Settle();
    double quiet = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SessionAssistant* session = SessionAssistant::main;
        quiet = session && session->CanIWait() ? quiet + 1.0 / 60.0 : 0;
        if (session && quiet > 0.3) {
            std::optional<Move> best;
            for (const Move& m : session->FindMoves())
                if (!best || m.potencial > best->potencial) best = m;
            if (best)
                ScriptedInput::Swap(w.frames, best->fromX, best->fromY,
                                    best->toX != best->fromX ? Side::Right : Side::Top);
            quiet = 0;
        }
        w.frames.Step();
        state.ResumeTiming();
        w.window->Render();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawFrameBusy)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The first frame drawn after a level starts: the level's set-up and its first drawing.
static void BM_DrawFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            DrawWindow w(static_cast<int>(state.range(0)), 1080, 1920, state);
            if (!w.window) return;
            state.ResumeTiming();
            w.frames.Step();
            w.window->Render();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrawFirstFrame)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
