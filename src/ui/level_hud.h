#pragma once

#include <array>

#include "host/object.h"
#include "host/renderer.h"
#include "host/screen_painter.h"

class ScoreCounter;
class ScoreBar;
class ScoreBarNotch;
class ScoreStar;
class MoveCounter;
class Timer;
class TargetScoreCounter;
class JellyCounter;
class BlockCounter;
class SugarCounter;
class ColorTargetBar;
class TargetDescriptionDisplay;

// The board page's display: moves or time, the score with its bar and stars, what is left of the
// target and the goal sentence, painted around the board: above and below it on a tall screen,
// beside it on a wide one. It paints the widgets under its object that are active.
class LevelHud : public host::Cloneable<LevelHud, host::ScreenPainter> {
public:
    host::Ref<ScoreCounter> score;
    host::Ref<ScoreBar> scoreBar;
    std::array<host::Ref<ScoreBarNotch>, 3> notches;
    std::array<host::Ref<ScoreStar>, 3> stars;
    host::Ref<MoveCounter> moves;
    host::Ref<Timer> timer;
    host::Ref<TargetScoreCounter> targetScore;
    host::Ref<JellyCounter> jelly;
    host::Ref<BlockCounter> blocks;
    host::Ref<SugarCounter> sugar;
    host::Ref<ColorTargetBar> colors;
    host::Ref<TargetDescriptionDisplay> goal;

    // Builds the display of the page "Field" with every widget, under a PagePanel that shows it
    // with that page; returns the top object.
    static host::SceneObject* Create();

    // Where the board lies on the screen once the camera has fitted it (the middle of the
    // screen with no board).
    static host::ScreenRect BoardRect();

    void Paint(host::Renderer& r) override;

private:
    void MovesCard(host::Renderer& r, const host::ScreenRect& rect, float u);
    void ScoreCard(host::Renderer& r, const host::ScreenRect& rect, float u);
    void TargetCard(host::Renderer& r, const host::ScreenRect& rect, float u);
    void GoalCard(host::Renderer& r, const host::ScreenRect& rect, float u);
};
