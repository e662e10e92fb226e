#include "ui/result_screen.h"

#include <algorithm>
#include <cmath>

#include "core/level_profile.h"
#include "host/input.h"
#include "host/screen.h"
#include "host/clock.h"
#include "session/session_assistant.h"
#include "ui/hud_paint.h"
#include "ui/star_type.h"
#include "ui/ui_server.h"
#include "ui/ui_strings.h"

namespace {

// Pixels per layout unit, with the shorter screen side counting as 1080 units: 1920 by 1080 gives
// 1, 720 by 1280 gives about 0.67.
float Unit() {
    return static_cast<float>(std::min(host::Screen::width(), host::Screen::height())) / 1080.0f;
}

int LiveScore() { return SessionAssistant::main ? SessionAssistant::main->score : 0; }

}  // namespace

std::string ResultScreen::ResultPage() {
    if (!UIServer::main) return {};
    const std::string& p = UIServer::main->currentPage;
    // Other pages give an empty string, which the callers take as nothing to lay out, handle or
    // draw.
    return p == "YouWin" || p == "LastYouWin" || p == "YouLose" || p == "NoMoreMoves" ? p : std::string();
}

// With star scores 100, 200 and 300, a score of 200 earns 2. Without a level profile the count
// stays 0.
int ResultScreen::StarsEarned() {
    int n = 0;
    for (StarType t : {StarType::First, StarType::Second, StarType::Third})
        if (LevelProfile::main && StarScore(t) <= LiveScore()) ++n;
    return n;
}

// Centres the panel on the screen. At 1920 by 1080 the unit is 1, so the panel is 920 by 900 with
// its corner at (500, 90).
host::ScreenRect ResultScreen::PanelRect() const {
    const float W = static_cast<float>(host::Screen::width()), H = static_cast<float>(host::Screen::height());
    const float u = Unit();
    const float w = std::min(W - 60 * u, 920 * u), h = std::min(H - 60 * u, 900 * u);
    return {(W - w) / 2, (H - h) / 2, w, h};
}

std::vector<ResultButton> ResultScreen::Buttons() const {
    const std::string page = ResultPage();
    std::vector<ResultButton> out;
    if (page.empty()) return out;
    if (page == "NoMoreMoves") {
        // The offer is made only when a video was ready; asking again here would start loads.
        out.push_back({ResultAction::Video, {}, "button_green", "icon_video", "result.video"});
        out.push_back({ResultAction::GiveUp, {}, "button_orange", "icon_close", "result.giveUp"});
    } else {
        out.push_back({ResultAction::Restart, {}, "button_orange", "icon_restart", "result.restart"});
        // An unset hasNextLevel counts as no next level on "LastYouWin"; "YouLose" does not get
        // the button in either case.
        const bool next = page == "YouWin" || (page == "LastYouWin" && hasNextLevel && hasNextLevel());
        if (next) out.push_back({ResultAction::Next, {}, "button_green", "icon_next", "result.next"});
        out.push_back({ResultAction::Quit, {}, "button_blue", "icon_home", "result.quit"});
    }
    const host::ScreenRect p = PanelRect();
    const float u = Unit();
    const float gap = 24 * u, h = 130 * u;
    const float n = static_cast<float>(out.size());
    // Buttons are 300 units wide unless the row would not fit. On a 920 unit panel two buttons
    // keep 300, while three get (920 - 80 - 48) / 3 = 264. The division relies on the list not
    // being empty, which the early return above ensures.
    const float w = std::min(300 * u, (p.w - 80 * u - gap * (n - 1)) / n);
    float x = p.x + (p.w - (w * n + gap * (n - 1))) / 2;
    for (ResultButton& b : out) {
        // The rects were left empty when the buttons were added, because the width depends on how
        // many there are. The 60 units below the row leave room for the key hints Paint draws
        // there.
        b.rect = {x, p.y + p.h - h - 60 * u, w, h};
        x += w + gap;
    }
    return out;
}

void ResultScreen::Press(ResultAction action) {
    if (acted) return;
    SessionAssistant* s = SessionAssistant::main;
    // Set before the action runs, so a callback that presses again is ignored. OnFrame clears it
    // when the page changes.
    acted = true;
    switch (action) {
        case ResultAction::Restart:
            if (onRestart) onRestart();
            else if (s) s->RestartLevel();
            break;
        case ResultAction::Next:
            if (onNext) onNext();
            else if (s) s->PlayNextLevel();
            break;
        case ResultAction::Quit:
            if (onQuit) onQuit();
            else if (s) s->Quit();
            break;
        case ResultAction::Video:
            // The offer stays up until the video is watched or declined.
            acted = false;
            if (UIServer::main) UIServer::main->ShowRewardedAd();
            break;
        case ResultAction::GiveUp:
            if (s) s->Continue();
            break;
    }
}

void ResultScreen::OnFrame() {
    const std::string page = ResultPage();
    // A change starts a new showing: the animation clock restarts, a half-made click is dropped
    // and the buttons work again. Leaving for another page is recorded as an empty name, so the
    // same result page starts fresh when it comes back after at least one frame away.
    if (page != shownPage) {
        shownPage = page;
        shownAt = host::Clock::realTime();
        pressed = -1;
        acted = false;
    }
    if (page.empty()) return;
    const std::vector<ResultButton> buttons = Buttons();
    auto has = [&](ResultAction a) {
        return std::ranges::any_of(buttons, [a](const ResultButton& b) { return b.action == a; });
    };
    // R and N act only if the page has that button, so R does nothing on "NoMoreMoves". Escape
    // needs no such check, as each result page has either Quit or GiveUp. The chain lets at most
    // one key act per frame.
    if (host::Input::GetKeyDown(host::KeyCode::R) && has(ResultAction::Restart)) Press(ResultAction::Restart);
    else if (host::Input::GetKeyDown(host::KeyCode::N) && has(ResultAction::Next)) Press(ResultAction::Next);
    else if (host::Input::GetKeyDown(host::KeyCode::Escape))
        Press(page == "NoMoreMoves" ? ResultAction::GiveUp : ResultAction::Quit);

    const host::Vector2 at = host::Input::pointerPosition();
    auto hit = [&]() {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].rect.Contains(at)) return static_cast<int>(i);
        return -1;
    };
    // A click counts only when press and release land on the same button, so sliding off before
    // letting go cancels it. The press is handled first, so both arriving in one frame still work.
    if (host::Input::GetMouseButtonDown(0)) pressed = hit();
    if (host::Input::GetMouseButtonUp(0)) {
        const int over = hit();
        if (over >= 0 && over == pressed) Press(buttons[static_cast<std::size_t>(over)].action);
        pressed = -1;
    }
}

void ResultScreen::Paint(host::Renderer& r) {
    const std::string page = ResultPage();
    if (page.empty()) return;
    const float W = static_cast<float>(host::Screen::width()), H = static_cast<float>(host::Screen::height());
    const float u = Unit();
    // Real time, so the pictures come in while the game clock is stopped too.
    const float age = page == shownPage ? host::Clock::realTime() - shownAt : 0;
    // The age is 0 until OnFrame has recorded this page, so a new page is not drawn with the
    // previous page's start time. The backdrop then darkens to 0.6 opacity over a quarter of a
    // second.
    const float fade = std::clamp(age / 0.25f, 0.0f, 1.0f);
    r.FillRect({0, 0, W, H}, {0.05f, 0.0f, 0.12f, 0.6f * fade});

    const host::ScreenRect p = PanelRect();
    HudPaint::Panel(r, p, u);
    const float cx = p.x + p.w / 2;
    const bool won = page == "YouWin" || page == "LastYouWin";
    // "LastYouWin" makes the same hasNextLevel test as Buttons, so the ordinary win title appears
    // exactly when Next is offered.
    const char* title = page == "YouWin"       ? "result.win"
                        : page == "LastYouWin" ? (hasNextLevel && hasNextLevel() ? "result.win" : "result.lastWin")
                        : page == "YouLose"    ? "result.lose"
                                               : "result.noMoreMoves";
    const int level = LevelProfile::main ? LevelProfile::main->level : 0;
    HudPaint::Text(r, UiStrings::Format("hud.level", {std::to_string(level)}), cx, p.y + 80 * u, 48 * u,
                   HudPaint::caption);
    HudPaint::Text(r, UiStrings::Get(title), cx, p.y + 160 * u, 76 * u,
                   won ? HudPaint::white : host::Color{1.0f, 0.62f, 0.55f, 1}, true, p.w - 80 * u);

    if (page == "NoMoreMoves") {
        HudPaint::Text(r, UiStrings::Get("result.noMoreMovesOffer"), cx, p.y + p.h * 0.45f, 48 * u, HudPaint::white,
                       false, p.w - 120 * u);
    } else {
        // The stars pop in one after another; a lost level shows them all empty.
        const int earned = won ? StarsEarned() : 0;
        // Spacing and the empty stars use this size; only the middle full star is 1.15 times
        // larger, and the middle place sits 30 units higher.
        const float big = 190 * u;
        for (int i = 0; i < 3; ++i) {
            const bool full = i < earned;
            // Each star starts 0.3 seconds after the one before and takes 0.25: the first runs
            // from 0.3 to 0.55, the third from 0.9 to 1.15.
            const float t = std::clamp((age - 0.3f - 0.3f * static_cast<float>(i)) / 0.25f, 0.0f, 1.0f);
            // The scale goes from 0.6 to 1, with a sine bump that is zero at both ends: halfway it
            // is 0.6 + 0.2 + 0.15 = 0.95.
            const float k = full ? 0.6f + 0.4f * t + 0.15f * std::sin(t * 3.14159f) : 1.0f;
            const float s = (i == 1 ? big * 1.15f : big) * k;
            const float x = cx + static_cast<float>(i - 1) * big * 1.1f;
            const float y = p.y + 390 * u - (i == 1 ? 30 * u : 0);
            r.DrawSprite("star_empty", {x - big / 2, y - big / 2, big, big}, {1, 1, 1, 1});
            // The full star fades in over the empty one, which stays drawn so its place is visible
            // before the star arrives.
            if (full && t > 0) r.DrawSprite("star_full", {x - s / 2, y - s / 2, s, s}, {1, 1, 1, t});
        }
        const float rowY = p.y + 590 * u;
        HudPaint::Text(r, UiStrings::Get("result.score") + ": " + std::to_string(LiveScore()), cx, rowY, 60 * u,
                       HudPaint::white);
        HudPaint::Text(r, UiStrings::Get("result.best") + ": " + std::to_string(SavedBestScore()), cx, rowY + 70 * u,
                       40 * u, HudPaint::caption);
    }

    const std::vector<ResultButton> buttons = Buttons();
    // Indexed by the value of ResultAction, so the order must follow the enum, and a new action
    // needs an entry here. The empty string, for Video, draws no hint.
    static const char* keys[] = {"R", "N", "Esc", "", "Esc"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const ResultButton& b = buttons[i];
        HudPaint::Button(r, b.rect, b.art, b.icon, UiStrings::Get(b.labelKey), u, static_cast<int>(i) == pressed);
        const char* key = keys[static_cast<int>(b.action)];
        if (*key)
            HudPaint::Text(r, key, b.rect.x + b.rect.w / 2, b.rect.y + b.rect.h + 26 * u, 26 * u,
                           {1, 1, 1, 0.7f}, false);
    }
}
