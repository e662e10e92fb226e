#include <benchmark/benchmark.h>

#include <chrono>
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
// renderer. The level is started and its opening played and drawn (untimed); each iteration
// steps one frame of play (untimed) and draws it (timed), as the window does between two
// presents.

namespace {

struct DrawWindow {
    std::unique_ptr<host::AppWindow> window;
    host::FrameDriver frames{1.0 / 60.0};

    // Opens the window and, unless `level` is 0, starts the level in it.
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
        if (level > 0) Start(level, state);
    }
    // Builds the game screen and starts `level` as its play button does.
    void Start(int level, benchmark::State& state) {
        WindowGameOptions options;
        options.assets = DefaultAssetsDir();
        options.levelNumber = level;
        std::string error;
        if (!StartWindowGame(options, false, error)) {
            state.SkipWithError(error.c_str());
            window->Close();
            window.reset();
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

// A level's start in the window: the game screen built and the level started (its art
// readied, where the back end does that), then its first frame drawn. Counters split the two.
static void BM_LevelStartAndFirstFrame(benchmark::State& state) {
    double start = 0, first = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            DrawWindow w(0, 1080, 1920, state);
            if (!w.window) return;
            state.ResumeTiming();
            const auto t0 = std::chrono::steady_clock::now();
            w.Start(static_cast<int>(state.range(0)), state);
            if (!w.window) return;
            const auto t1 = std::chrono::steady_clock::now();
            w.frames.Step();
            w.window->Render();
            const auto t2 = std::chrono::steady_clock::now();
            state.PauseTiming();
            start += std::chrono::duration<double, std::milli>(t1 - t0).count();
            first += std::chrono::duration<double, std::milli>(t2 - t1).count();
        }
        state.ResumeTiming();
    }
    state.counters["start_ms"] = start / static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = first / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelStartAndFirstFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);
