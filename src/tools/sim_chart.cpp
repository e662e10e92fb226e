/*
 * Turns the per-level figures of a finished run into a PNG chart. WriteSimChart opens an offscreen
 * window, puts an object with a SimChartPainter into the scene, hands it pointers to the run and
 * its reports, and has one Render call lead to Paint. Paint works in pixels with y growing
 * downward and derives the layout from the screen size and the number of levels. The picture is
 * saved before the object and the window are taken down.
 */
#include "tools/sim_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "host/app_window.h"
#include "host/object.h"
#include "host/renderer.h"
#include "host/screen.h"
#include "host/screen_painter.h"

namespace {

using host::Color;
using host::ScreenRect;

// The game's colours: the night-purple of its backdrop, the gold of its stars and captions.
constexpr Color backdrop{0.11f, 0.04f, 0.20f, 1};
constexpr Color plotArea{0.17f, 0.08f, 0.29f, 1};
constexpr Color gridLine{0.30f, 0.20f, 0.45f, 1};
constexpr Color axisLine{0.75f, 0.68f, 0.88f, 1};
constexpr Color caption{1.0f, 0.88f, 0.45f, 1};
constexpr Color text{1, 1, 1, 1};
constexpr Color faintText{0.80f, 0.74f, 0.90f, 1};
constexpr Color intervalInk{1, 1, 1, 1};
constexpr Color lostColor{0.34f, 0.22f, 0.50f, 1};
// Won with no star, then one, two and three stars: lavender, then ever deeper gold.
constexpr Color shareColors[4]{
    {0.58f, 0.52f, 0.76f, 1}, {1.0f, 0.93f, 0.66f, 1}, {1.0f, 0.78f, 0.30f, 1}, {0.93f, 0.52f, 0.10f, 1}};
constexpr const char* shareNames[4]{"won, no star", "won, 1 star", "won, 2 stars", "won, 3 stars"};

// Level numbers are written every `step` levels, with a step of 1, 2, 5, 10, 20, 50 ... that
// keeps them `minGap` pixels apart.
int LabelStep(float slot, float minGap) {
    // The loop leaves only through the return, so `slot` must be above zero. With slots of 42
    // pixels and a gap of 44, step 1 gives 42 and fails, and step 2 gives 84, so every second
    // level is numbered.
    for (int step = 1;; step *= 10)
        for (int m : {1, 2, 5})
            if (slot * static_cast<float>(step * m) >= minGap) return step * m;
}

// Paints one chart on the screen, in screen pixels.
class SimChartPainter : public host::Cloneable<SimChartPainter, host::ScreenPainter> {
public:
    // Both are borrowed and Paint reads them without a null check: they must be set before the
    // window renders and stay alive until it has.
    const SimRun* run = nullptr;
    const std::vector<SimLevelReport>* levels = nullptr;

    // Later fills cover earlier ones, so the order here is the layering: backdrop, plot area,
    // grid, columns, then the intervals and their labels.
    void Paint(host::Renderer& r) override {
        const float w = static_cast<float>(host::Screen::width());
        const float h = static_cast<float>(host::Screen::height());
        r.FillRect({0, 0, w, h}, backdrop);

        Label(r, "Win rate per level", {40, 28}, 34, caption, {0, 0}, true);
        const SimRunInfo& info = run->info;
        char line[320];
        // The temporary strings behind the c_str() calls live until the end of this whole
        // expression, so their pointers hold for the call. A title longer than the buffer is cut,
        // not overrun.
        std::snprintf(line, sizeof line, "%s bot, %d %s per level, seed %llu%s  -  chipfall %s (commit %s)",
                      std::string(SimBotName(info.bot)).c_str(), info.plays, info.plays == 1 ? "play" : "plays",
                      static_cast<unsigned long long>(info.seed),
                      run->shard.Whole() ? "" : (", shard " + std::to_string(run->shard.index) + "/" +
                                                 std::to_string(run->shard.count)).c_str(),
                      info.version.c_str(), info.commit.c_str());
        Label(r, line, {40, 72}, 18, faintText, {0, 0}, false);

        // The margins are 100 pixels left, 40 right, 145 above for the titles and 140 below for
        // level numbers and legend; a 1280 by 720 screen leaves a plot of 1140 by 435.
        const ScreenRect plot{100, 145, w - 140, h - 145 - 140};
        r.FillRect(plot, plotArea);
        // The share axis: a line and a label every 20 %.
        for (int p = 0; p <= 100; p += 20) {
            // A share of 0 lies on the plot's bottom edge and 100 on its top; on a 720 pixel high
            // screen 60 % gives 145 + 435 * 0.4 = 319.
            const float y = plot.y + plot.h * (1 - static_cast<float>(p) / 100);
            r.FillRect({plot.x, y - 0.5f, plot.w, 1}, p == 0 ? axisLine : gridLine);
            Label(r, std::to_string(p) + " %", {plot.x - 12, y}, 18, faintText, {1, 0.5f}, false);
        }
        Label(r, "share of plays", {plot.x - 12, plot.y - 16}, 18, faintText, {0.5f, 1}, false);
        r.FillRect({plot.x - 1, plot.y, 2, plot.h}, axisLine);

        const std::size_t n = levels->size();
        const float slot = n > 0 ? plot.w / static_cast<float>(n) : plot.w;
        const int labelEvery = LabelStep(slot, 44);
        const float column = std::max(1.0f, slot * 0.62f);
        const float line2 = std::clamp(slot * 0.06f, 1.5f, 3.0f);
        for (std::size_t i = 0; i < n; ++i) {
            const SimLevelReport& l = (*levels)[i];
            const float cx = plot.x + slot * (static_cast<float>(i) + 0.5f);
            // Counted from the first level shown, not from 0: a range from 5 with a step of 2
            // numbers 5, 7, 9.
            if ((l.level - (*levels)[0].level) % labelEvery == 0) {
                r.FillRect({cx - 0.5f, plot.y + plot.h, 1, 6}, axisLine);
                Label(r, std::to_string(l.level), {cx, plot.y + plot.h + 10}, 18, text, {0.5f, 0}, false);
            }
            // A level without plays, as a small shard may have, keeps its number but gets no
            // column; the divisions by l.plays below rely on this.
            if (l.plays == 0) continue;
            // The whole column is every play; what the won stack leaves of it was lost.
            r.FillRect({std::round(cx - column / 2), plot.y, std::round(cx + column / 2) - std::round(cx - column / 2), plot.h}, lostColor);
            // The won plays by stars, stacked from the bottom: the stack's top is the win rate.
            const int wonNoStar = l.wins - l.stars[1] - l.stars[2] - l.stars[3];
            // Wins without a star are worked out from the wins, as a lost play has no stars either
            // and would be counted with them. Of 6 wins with star counts 1, 2 and 1, 2 are left.
            const int counts[4]{std::max(wonNoStar, 0), l.stars[1], l.stars[2], l.stars[3]};
            // Edges on whole pixels, so neighbouring pieces meet without a seam.
            const float left = std::round(cx - column / 2), right = std::round(cx + column / 2);
            // Plays already stacked. Edges come from this running sum, not from summed heights, so
            // rounding does not add up and a piece starts exactly where the last one ended: counts
            // 2, 1, 2, 1 of 10 plays have their tops at 20, 30, 50 and 60 %.
            int below = 0;
            for (int s = 0; s < 4; ++s) {
                if (counts[s] == 0) continue;
                const auto edge = [&](int plays) {
                    return std::round(plot.y + plot.h * (1 - static_cast<float>(plays) / static_cast<float>(l.plays)));
                };
                const float bottom = edge(below), top = edge(below + counts[s]);
                r.FillRect({left, top, right - left, bottom - top}, shareColors[s]);
                below += counts[s];
            }
            // The 95 % interval: a bar from low to high with caps, and a dot at the rate.
            const float yLow = plot.y + plot.h * static_cast<float>(1 - l.winLow);
            // The higher rate has the smaller y, which is why the bar is drawn from yHigh down to
            // yLow.
            const float yHigh = plot.y + plot.h * static_cast<float>(1 - l.winHigh);
            const float yRate = plot.y + plot.h * static_cast<float>(1 - l.winRate);
            const float cap = std::max(column * 0.5f, 3.0f);
            const float dot = std::max(line2 * 3, 4.0f);
            // Drawn twice: a dark rim a pixel wider first, so the bar reads over pale stars too.
            for (const float rim : {1.0f, 0.0f}) {
                const Color& ink = rim > 0 ? backdrop : intervalInk;
                r.FillRect({cx - line2 / 2 - rim, yHigh - rim, line2 + 2 * rim, std::max(yLow - yHigh, 1.0f) + 2 * rim},
                           ink);
                r.FillRect({cx - cap / 2 - rim, yHigh - line2 / 2 - rim, cap + 2 * rim, line2 + 2 * rim}, ink);
                r.FillRect({cx - cap / 2 - rim, yLow - line2 / 2 - rim, cap + 2 * rim, line2 + 2 * rim}, ink);
                r.FillRect({cx - dot / 2 - rim, yRate - dot / 2 - rim, dot + 2 * rim, dot + 2 * rim}, ink);
            }
            r.FillRect({cx - dot / 2 + 1, yRate - dot / 2 + 1, dot - 2, dot - 2}, backdrop);
            // The same 44 pixels as for the level numbers, so neighbouring percentages keep apart.
            // At 1280 pixels wide, 25 levels get 45.6 pixels each and show them; 26 get 43.8 and
            // do not.
            if (slot >= 44) {
                char rate[16];
                std::snprintf(rate, sizeof rate, "%.0f%%", l.winRate * 100);
                Label(r, rate, {cx, std::min(yHigh, yRate) - 8}, 15, text, {0.5f, 1}, true);
            }
        }
        Label(r, "level", {plot.x + plot.w / 2, plot.y + plot.h + 38}, 20, faintText, {0.5f, 0}, false);

        // The legend, one row under the axis.
        float x = plot.x;
        const float y = h - 46;
        for (int s = 3; s >= 0; --s) {
            r.FillRect({x, y - 9, 18, 18}, shareColors[s]);
            x += 26;
            // Label's return value moves x on, so the entries follow one another whatever width
            // the font gives them.
            x += Label(r, shareNames[s], {x, y}, 18, text, {0, 0.5f}, false) + 28;
        }
        r.FillRect({x, y - 9, 18, 18}, lostColor);
        x += 26;
        x += Label(r, "lost", {x, y}, 18, text, {0, 0.5f}, false) + 28;
        // A small copy of the interval mark; bar, caps and dot are all centred on x + 9.5.
        r.FillRect({x + 8, y - 12, 3, 24}, intervalInk);
        r.FillRect({x + 2, y - 13, 15, 3}, intervalInk);
        r.FillRect({x + 2, y + 10, 15, 3}, intervalInk);
        r.FillRect({x + 4, y - 6, 11, 11}, intervalInk);
        r.FillRect({x + 5, y - 5, 9, 9}, backdrop);
        Label(r, "win rate and its 95 % interval (Wilson)", {x + 26, y}, 18, text, {0, 0.5f}, false);
    }

private:
    // Draws a line of text; returns its width.
    static float Label(host::Renderer& r, const std::string& s, host::Vector2 at, float size, const Color& color,
                       host::Vector2 alignment, bool bold) {
        host::TextDraw t;
        t.text = s;
        t.position = at;
        t.pixelHeight = size;
        t.alignment = alignment;
        t.color = color;
        t.bold = bold;
        t.align = -1;
        r.DrawText(t);
        // Measured from the same TextDraw that was drawn, so size and weight count in the width.
        return r.MeasureText(t).x;
    }
};

}  // namespace

bool WriteSimChart(const SimRun& run, const std::vector<SimLevelReport>& levels, const std::filesystem::path& file,
                   std::string& error) {
    std::unique_ptr<host::AppWindow> window = host::AppWindow::Create();
    if (!window) {
        error = "this build has no drawing back end for --png";
        return false;
    }
    host::WindowOptions options;
    options.offscreen = true;
    // Up to 26 levels fit the least width, 50 levels give 2240, and from 97 on the width stays at
    // 4096 and the columns get narrower instead.
    options.width = std::clamp(240 + 40 * static_cast<int>(levels.size()), 1280, 4096);
    options.height = 720;
    if (!window->Open(options, error)) return false;
    host::SceneObject* object = host::SceneObject::Create("SimChart");
    auto* painter = object->AddBehaviour<SimChartPainter>();
    painter->run = &run;
    painter->levels = &levels;
    window->Render();
    std::string why;
    // The result is kept so that the object and window are taken down on failure too; the painter
    // must not outlast the caller's run and levels.
    const bool saved = window->SavePng(file, why);
    host::SceneObject::DestroyNow(object);
    window->Close();
    if (!saved) error = "cannot write the chart " + file.string() + ": " + why;
    return saved;
}
