#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "host/screen_painter.h"

// What a button of a result page does.
enum class ResultAction { Restart, Next, Quit, Video, GiveUp };

// One button of a result page, where it lies on the screen now.
struct ResultButton {
    ResultAction action = ResultAction::Restart;
    host::ScreenRect rect;
    std::string art;
    std::string icon;
    std::string labelKey;
};

// The end-of-level pages "YouWin", "LastYouWin" and "YouLose" and the offer "NoMoreMoves": the
// outcome with its stars and score, and buttons to play again, go on or leave (keys R, N and
// Escape do the same). The buttons call the session's navigation unless a stand-in is set.
class ResultScreen : public host::Cloneable<ResultScreen, host::ScreenPainter> {
public:
    // Stand-ins for the session's RestartLevel, PlayNextLevel and Quit; empty: those are called.
    std::function<void()> onRestart;
    std::function<void()> onNext;
    std::function<void()> onQuit;
    // Whether a level follows the current one; without it only "YouWin" offers the next level.
    std::function<bool()> hasNextLevel;

    // The current page when it is one of the result pages; empty otherwise.
    static std::string ResultPage();
    // The buttons of the page shown now, laid out for the current screen.
    std::vector<ResultButton> Buttons() const;
    // Stars earned by the session's score: each star score the score reaches (equal counts).
    static int StarsEarned();
    // Carries out a button's action (once per showing of a page).
    void Press(ResultAction action);

    void Paint(host::Renderer& r) override;

protected:
    void OnFrame() override;

private:
    std::string shownPage;
    float shownAt = 0;
    int pressed = -1;
    bool acted = false;

    host::ScreenRect PanelRect() const;
};
