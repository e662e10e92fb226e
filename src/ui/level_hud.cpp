/*
 * Builds the board page's widgets and paints their values around the board. Create makes the
 * object tree and keeps references to the counters; masks on their parents decide which are
 * active, and the cards choose a limit or target by that. Paint gets the board's place from
 * BoardRect, picks a tall or wide layout, and hands each card its rectangle and the scale u,
 * 1/1080 of the screen's width when tall and of its height when wide.
 */
#include "ui/level_hud.h"

#include <algorithm>
#include <vector>
#include <string>

#include "board/field_assistant.h"
#include "core/level_profile.h"
#include "host/screen.h"
#include "session/session_assistant.h"
#include "ui/block_counter.h"
#include "ui/color_target_bar.h"
#include "ui/field_camera.h"
#include "ui/hud_paint.h"
#include "ui/jelly_counter.h"
#include "ui/limitation_mask.h"
#include "ui/mode_mask.h"
#include "ui/move_counter.h"
#include "ui/page_panel.h"
#include "ui/score_bar.h"
#include "ui/score_bar_notch.h"
#include "ui/score_counter.h"
#include "ui/score_star.h"
#include "ui/sugar_counter.h"
#include "ui/target_description_display.h"
#include "ui/target_score_counter.h"
#include "ui/timer.h"
#include "ui/ui_strings.h"

namespace {

using host::ScreenRect;

// Art of the six colour items, by chip colour index.
constexpr std::array<const char*, 6> chipArt{"chip_red",    "chip_green",  "chip_blue",
                                             "chip_yellow", "chip_purple", "chip_orange"};

host::SceneObject* Child(host::SceneObject* parent, const char* name) {
    host::SceneObject* go = host::SceneObject::Create(name);
    go->SetParent(parent, false);
    return go;
}

// False for a missing widget too, and for one under an inactive parent, which is how the masks
// choose what the cards show.
bool Shown(const host::Behaviour* b) { return b && b->sceneObject()->activeInTree(); }

std::string LevelTitle() {
    return UiStrings::Format("hud.level", {std::to_string(LevelProfile::main ? LevelProfile::main->level : 0)});
}

}  // namespace

host::SceneObject* LevelHud::Create() {
    host::SceneObject* root = host::SceneObject::Create("LevelHud");
    // The root stays inactive until the tree is complete: LimitationMask reads its visibleMask and
    // children when enabled, and both must be in place by then.
    root->SetActive(false);
    root->AddBehaviour<PagePanel>()->pages = {"Field"};
    host::SceneObject* panel = Child(root, "FieldPanel");
    auto* hud = panel->AddBehaviour<LevelHud>();
    hud->paintOrder = 10;

    host::SceneObject* scoreGo = Child(panel, "Score");
    hud->score = scoreGo->AddBehaviour<ScoreCounter>();
    hud->scoreBar = scoreGo->AddBehaviour<ScoreBar>();
    // Notch i and star i share an object and a StarType, so ScoreCard can draw them as a pair by
    // index.
    for (int i = 0; i < 3; ++i) {
        host::SceneObject* star = Child(panel, ("Star" + std::to_string(i + 1)).c_str());
        auto* notch = star->AddBehaviour<ScoreBarNotch>();
        notch->star = static_cast<StarType>(i);
        hud->notches[static_cast<std::size_t>(i)] = notch;
        auto* s = star->AddBehaviour<ScoreStar>();
        s->starType = static_cast<StarType>(i);
        hud->stars[static_cast<std::size_t>(i)] = s;
    }

    // The counter is a child of the masked object, because LimitationMask switches the children
    // and leaves its own object alone.
    host::SceneObject* limitMoves = Child(panel, "MovesLimit");
    limitMoves->AddBehaviour<LimitationMask>()->visibleMask = {Limitation::Moves};
    hud->moves = Child(limitMoves, "Moves")->AddBehaviour<MoveCounter>();
    host::SceneObject* limitTime = Child(panel, "TimeLimit");
    limitTime->AddBehaviour<LimitationMask>()->visibleMask = {Limitation::Time};
    hud->timer = Child(limitTime, "Timer")->AddBehaviour<Timer>();

    auto target = [&](const char* name, FieldTarget t) {
        host::SceneObject* go = Child(panel, name);
        go->AddBehaviour<ModeMask>()->visibleMask = {t};
        return go;
    };
    hud->targetScore = Child(target("ScoreTarget", FieldTarget::Score), "TargetScore")->AddBehaviour<TargetScoreCounter>();
    hud->jelly = Child(target("JellyTarget", FieldTarget::Jelly), "Jelly")->AddBehaviour<JellyCounter>();
    hud->blocks = Child(target("BlockTarget", FieldTarget::Block), "Blocks")->AddBehaviour<BlockCounter>();
    hud->sugar = Child(target("SugarTarget", FieldTarget::SugarDrop), "Sugar")->AddBehaviour<SugarCounter>();
    host::SceneObject* colorGo = target("ColorTarget", FieldTarget::Color);
    auto* bar = colorGo->AddBehaviour<ColorTargetBar>();
    // The item's index is the chip colour index; TargetCard uses the same index for the art and
    // for the bar's counters.
    for (std::size_t i = 0; i < 6; ++i) bar->items[i] = Child(colorGo, chipArt[i]);
    hud->colors = bar;

    hud->goal = Child(panel, "Goal")->AddBehaviour<TargetDescriptionDisplay>();
    root->SetActive(true);
    return root;
}

ScreenRect LevelHud::BoardRect() {
    const float W = static_cast<float>(host::Screen::width()), H = static_cast<float>(host::Screen::height());
    int bw = FieldAssistant::width(), bh = FieldAssistant::height();
    // The field's own size comes first, then the current profile's, then 9 by 9, so the layout
    // never divides up a board of no size.
    if ((bw <= 0 || bh <= 0) && LevelProfile::main) {
        bw = LevelProfile::main->width;
        bh = LevelProfile::main->height;
    }
    if (bw <= 0 || bh <= 0) bw = bh = 9;
    // Pixels per world unit, with FitSize as half the view's height: a FitSize of 5 on a screen
    // 1000 pixels high gives 1000 / 10 = 100.
    const float ppu = H / (2 * FieldCamera::FitSize(bw, bh));
    // Half a cell is 0.35 world units; the frame stands 0.16 of a cell outside the cells.
    const float hw = (0.35f * static_cast<float>(bw) + 0.112f) * ppu;
    const float hh = (0.35f * static_cast<float>(bh) + 0.112f) * ppu;
    return {W / 2 - hw, H / 2 - hh, 2 * hw, 2 * hh};
}

void LevelHud::Paint(host::Renderer& r) {
    const float W = static_cast<float>(host::Screen::width()), H = static_cast<float>(host::Screen::height());
    const ScreenRect board = BoardRect();
    if (W <= H) {
        // Tall screen: moves, score and target in a strip above the board, the goal below it.
        const float u = W / 1080;
        const float m = 24 * u;
        // At most 330 units, less when the board leaves little room: with u = 1 and the board at y
        // = 300, top = min(300 - 48, 330) = 252.
        const float top = std::min(board.y - 2 * m, 330 * u);
        // The strip ends one margin above the board: with the board at y = 500 and top = 330, y =
        // 500 - 24 - 330 = 146.
        const float y = std::max(m, board.y - m - top);
        const float inner = W - 2 * m;
        // On a screen 1080 wide inner is 1032 and side 278.64, which leaves 1032 - 557.28 - 28 =
        // 446.72 for the score.
        const float side = inner * 0.27f, gap = 14 * u;
        MovesCard(r, {m, y, side, top}, u);
        ScoreCard(r, {m + side + gap, y, inner - 2 * side - 2 * gap, top}, u);
        TargetCard(r, {W - m - side, y, side, top}, u);
        // The space under the board less a margin on both sides. It may come out small or
        // negative, and GoalCard then draws nothing.
        const float below = H - (board.y + board.h) - 2 * m;
        GoalCard(r, {m, board.y + board.h + m, inner, std::min(below, 260 * u)}, u);
    } else {
        // Wide screen: the level, its goal, moves and target on the left, the score on the right.
        const float u = H / 1080;
        const float m = 36 * u;
        // The same width serves the score card on the right, since the board is centred and both
        // sides have equal room.
        const float colW = std::min(board.x - 2 * m, 560 * u);
        // Measured from the board and not from the screen's edge, so on a very wide screen the
        // column stays beside the board.
        const float left = board.x - m - colW;
        const float right = board.x + board.w + m;
        const float goalH = 330 * u, movesH = 260 * u;
        GoalCard(r, {left, m, colW, goalH}, u);
        MovesCard(r, {left, m + goalH + m, colW, movesH}, u);
        // The target takes the height that is left. With u = 1 it starts at 108 + 590 = 698 and is
        // 1080 - 144 - 590 = 346 high, ending at 1044, one margin above the bottom.
        TargetCard(r, {left, 3 * m + goalH + movesH, colW, H - 4 * m - goalH - movesH}, u);
        ScoreCard(r, {right, m, colW, 420 * u}, u);
    }
}

void LevelHud::MovesCard(host::Renderer& r, const ScreenRect& c, float u) {
    HudPaint::Panel(r, c, u);
    // An active timer goes before the move counter. With neither active the moves title stands
    // over an empty value.
    const bool timed = Shown(timer.Get());
    const std::string value = timed ? timer->label : (Shown(moves.Get()) ? moves->label : std::string());
    const float cx = c.x + c.w / 2;
    const float icon = 56 * u;
    const std::string title = UiStrings::Get(timed ? "hud.time" : "hud.moves");
    // Moved right by 0.6 of the icon's width to make room for the icon, so that the two together
    // stand near the middle of the card.
    HudPaint::Text(r, title, cx + icon * 0.6f, c.y + c.h * 0.24f, 44 * u, HudPaint::caption);
    // Measured at the size it is drawn in, because the icon is placed from the title's left edge.
    const float titleW = r.MeasureText({title, {}, 44 * u, {0, 0}, {}, true}).x;
    r.DrawSprite(timed ? "icon_timer" : "icon_moves",
                 {cx + icon * 0.6f - titleW / 2 - icon * 1.15f, c.y + c.h * 0.24f - icon / 2, icon, icon}, {1, 1, 1, 1});
    // The last ten seconds show in red, as the warning sounds.
    const bool warn = timed && SessionAssistant::main && SessionAssistant::main->timeLeft <= 10;
    HudPaint::Text(r, value, cx, c.y + c.h * 0.62f, std::min(c.h * 0.4f, 120 * u),
                   warn ? host::Color{1, 0.35f, 0.3f, 1} : HudPaint::white);
}

void LevelHud::ScoreCard(host::Renderer& r, const ScreenRect& c, float u) {
    HudPaint::Panel(r, c, u);
    const float cx = c.x + c.w / 2;
    HudPaint::Text(r, UiStrings::Get("hud.score"), cx, c.y + c.h * 0.17f, 40 * u, HudPaint::caption);
    HudPaint::Text(r, score ? score->label : "0", cx, c.y + c.h * 0.40f, std::min(c.h * 0.24f, 96 * u),
                   HudPaint::white);
    // The bar, with a star over the notch of each star score.
    const float star = std::min(c.h * 0.26f, 84 * u);
    // The bar gives up 0.3 of a star on the right, so a star centred on a notch at 1 stays inside
    // the card: it enters the 40-unit margin by 0.2 of a star, at most 16.8 units.
    const ScreenRect bar{c.x + 40 * u, c.y + c.h * 0.70f - 14 * u, c.w - 80 * u - star * 0.3f, 28 * u};
    r.FillRect({bar.x - 4 * u, bar.y - 4 * u, bar.w + 8 * u, bar.h + 8 * u}, {0.10f, 0.04f, 0.20f, 0.9f});
    // Clamped so that a value above 1 does not paint past the track; a missing bar counts as
    // empty.
    const float fill = std::clamp(scoreBar ? scoreBar->value : 0.0f, 0.0f, 1.0f);
    if (fill > 0) {
        r.FillRect({bar.x, bar.y, bar.w * fill, bar.h}, {1.0f, 0.72f, 0.18f, 1});
        // A lighter band over the top 40% of the fill; it must be painted after the fill to be
        // seen.
        r.FillRect({bar.x, bar.y, bar.w * fill, bar.h * 0.4f}, {1.0f, 0.90f, 0.55f, 1});
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const ScoreBarNotch* n = notches[i].Get();
        const ScoreStar* s = stars[i].Get();
        if (!n || !s) continue;
        const float x = bar.x + bar.w * std::clamp(n->position, 0.0f, 1.0f);
        // The order of painting matters: the tick goes over the fill, and the star over the tick.
        r.FillRect({x - 2 * u, bar.y, 4 * u, bar.h}, {0.10f, 0.04f, 0.20f, 0.9f});
        r.DrawSprite(s->image.empty() ? s->emptyStar : s->image, {x - star / 2, bar.y + bar.h / 2 - star / 2, star, star},
                     {1, 1, 1, 1});
    }
}

void LevelHud::TargetCard(host::Renderer& r, const ScreenRect& c, float u) {
    HudPaint::Panel(r, c, u);
    const float cx = c.x + c.w / 2;
    HudPaint::Text(r, UiStrings::Get("hud.target"), cx, c.y + c.h * 0.2f, 40 * u, HudPaint::caption);
    const float big = std::min(c.h * 0.3f, 110 * u);
    // One picture and a count, for the single-count targets.
    auto single = [&](const char* art, const std::string& count) {
        const float s = big * 0.95f;
        // Picture, gap and count are centred as one group: with u = 1, s = 80 and a count 40 wide,
        // w = 136, x = cx - 68 and the count's middle is at x + 116.
        const float w = s + 16 * u + r.MeasureText({count, {}, big * 0.8f, {0, 0}, {}, true}).x;
        const float x = cx - w / 2;
        const float y = c.y + c.h * 0.6f;
        r.DrawSprite(art, {x, y - s / 2, s, s}, {1, 1, 1, 1});
        HudPaint::Text(r, count, x + s + 16 * u + (w - s - 16 * u) / 2, y, big * 0.8f, HudPaint::white);
    };
    // The first active widget wins, so one target is drawn at most; with none active the card
    // holds just its title.
    if (Shown(targetScore.Get())) single("icon_target", targetScore->label);
    else if (Shown(jelly.Get())) single("jelly_2", jelly->label);
    else if (Shown(blocks.Get())) single("block_3", blocks->label);
    else if (Shown(sugar.Get())) single("sugar", sugar->label);
    else if (ColorTargetBar* bar = colors.Get(); bar && bar->sceneObject()->activeInTree()) {
        // Up to six colours, three to a row.
        std::vector<std::size_t> open;
        // Inactive items are left out and the rest close up, so below k is the place on the card
        // and open[k] the colour.
        for (std::size_t i = 0; i < 6; ++i)
            if (bar->items[i] && bar->items[i]->activeFlag()) open.push_back(i);
        const float area = c.h * 0.62f;
        const int rows = open.size() > 3 ? 2 : 1;
        // A cell is square, limited by the row's height and a third of the width. For a card 560
        // by 346 with u = 1 and two rows, it is min(107.26, 176.67) = 107.26.
        const float cell = std::min(area / static_cast<float>(rows), (c.w - 30 * u) / 3);
        for (std::size_t k = 0; k < open.size(); ++k) {
            const int row = static_cast<int>(k / 3);
            // Lets a short last row be centred: of five colours the second row holds min(3, 5 - 3)
            // = 2, so it starts one cell left of the middle.
            const std::size_t inRow = std::min<std::size_t>(3, open.size() - static_cast<std::size_t>(row) * 3);
            const float x0 = cx - cell * static_cast<float>(inRow) / 2 + cell * static_cast<float>(k % 3);
            // The last term centres the rows in the area when the card's width, not its height,
            // limits the cell.
            const float y0 = c.y + c.h * 0.33f + cell * static_cast<float>(row) + (area - cell * rows) / 2;
            const float s = cell * 0.72f;
            r.DrawSprite(chipArt[open[k]], {x0 + (cell - s) / 2, y0, s, s}, {1, 1, 1, 1});
            HudPaint::Text(r, bar->counters[open[k]], x0 + cell * 0.72f, y0 + s * 0.85f, cell * 0.34f,
                           HudPaint::white);
        }
    }
}

void LevelHud::GoalCard(host::Renderer& r, const ScreenRect& c, float u) {
    // Also stops the negative height that Paint can pass when the board reaches close to the
    // bottom of the screen.
    if (c.h < 80 * u) return;
    HudPaint::Panel(r, c, u);
    const float cx = c.x + c.w / 2;
    HudPaint::Text(r, LevelTitle(), cx, c.y + 58 * u, 52 * u, HudPaint::caption);
    // The sentence is centred in what lies below the first 100 units, kept for the title: in a
    // card 330 high with u = 1, at 100 + 115 = 215.
    if (goal)
        HudPaint::Text(r, goal->text, cx, c.y + 100 * u + (c.h - 100 * u) / 2, 36 * u, HudPaint::white, false,
                       c.w - 90 * u);
}
