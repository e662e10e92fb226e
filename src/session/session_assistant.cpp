/*
 * Carries one session from reset to result: it clears the shared state, launches the tasks that
 * play the level, waits for an outcome, then takes the board away and shows the win or lose popup.
 * BaseSession learns the outcome from flags on the controller, not from a call. Reset therefore
 * has to run before StartSession, which clears none of those flags. Restarting and quitting cut a
 * session short by stopping its tasks and running a closing routine in their place.
 */
#include "session/session_assistant.h"

#include "audio/audio_assistant.h"
#include "core/level_directory.h"
#include "core/level_profile.h"
#include "core/utils.h"
#include "debug/debug_panel.h"

#include "board/field_assistant.h"
#include "ui/field_camera.h"
#include "ui/c_panel.h"
#include "ui/ui_server.h"

namespace {

DebugPanel::Feed isPlayingFeed("Session", "IsPlaying");

// A panel clip is running: navigation waits for it. Panels show and hide at once, so none does.
bool PanelAnimating() { return CPanel::uiAnimation > 0; }

void HideAllPanels() {
    if (UIServer::main) UIServer::main->HideAll();
}

void RemoveField() {
    if (FieldAssistant::main) FieldAssistant::main->RemoveField();
}

// The camera's glide away from the board; ends at once when there is no camera.
host::Task HideField() {
    if (FieldCamera::main) co_await FieldCamera::main->HideFieldRoutine();
}

}  // namespace

void SessionAssistant::ShowPage(std::string_view page) {
    if (UIServer::main) UIServer::main->ShowPage(page);
}

void SessionAssistant::PlayMusic(std::string_view track) {
    if (AudioAssistant::main) AudioAssistant::main->PlayMusic(track);
}

void SessionAssistant::OnCreate() {
    main = this;
    eventMoved.Raise();
    solutions.clear();
    countOfEachTargetCount = {};
    colorMask = {};
}

void SessionAssistant::OnFirstFrame() { PlayMusic("Menu"); }

void SessionAssistant::OnFrame() {
    // Published every frame; a feed rewrites a value's text only when it changed, and the
    // group looks no further while none changed.
    static DebugPanel::FeedGroup<6> feeds({{{"Session", "Animate"},
                                            {"Session", "Matching"},
                                            {"Session", "Gravity"},
                                            {"Session", "Sugar Task"},
                                            {"Session", "Last Movement ID"},
                                            {"Session", "Event count"}}});
    // The values are matched to the names above by position, so both lists must keep the same
    // order and length.
    feeds.Publish({animate, matching, gravity, creatingSugarTask, lastMovementId, eventCount});
}

void SessionAssistant::OnDestroyed() {
    // A newer instance may already have taken over `main` in OnCreate; the late end of an older
    // one must not clear it.
    if (main == this) {
        main = nullptr;
        eventMoved.Raise();
    }
}

void SessionAssistant::Reset() {
    SessionAssistant* s = main;
    if (!s) return;
    s->animate = 0;
    s->gravity = 0;
    s->matching = 0;
    s->eventCount = 0;
    // Setting the count back to 0 is a change too, so tasks asleep on the signal are raised as
    // they are in EventCounter.
    eventMoved.Raise();
    s->lastMovementId = 0;
    s->swapEvent = 0;
    s->score = 0;
    s->firstChipGeneration = true;
    s->isPlaying = true;
    // Without a profile the moves and the time keep the values of the session before.
    if (LevelProfile::main) {
        s->movesCount = LevelProfile::main->moveCount;
        s->timeLeft = static_cast<float>(LevelProfile::main->duraction);
    }
    s->countOfEachTargetCount = {};
    s->creatingSugarTask = 0;
    s->reachedTheTarget = false;
    s->outOfLimit = false;
    // Left true from an earlier session, either of these two flags would end BaseSession at its
    // first check.
    s->targetRoutineIsOver = false;
    s->limitationRoutineIsOver = false;
    s->counterEpoch += 1;
}

// The limit task takes index 0 of `sessionTasks`, the target task index 1 and the five common
// tasks 2 to 6. An enum value without a case here would launch no task and shift the later ones
// down.
void SessionAssistant::StartSession(FieldTarget sessionType, Limitation limitationType) {
    StopAllTasks();
    sessionTasks.clear();
    PlayMusic("Field");

    switch (limitationType) {
        case Limitation::Time: sessionTasks.push_back(StartTask(TimeLimitation())); break;
        case Limitation::Moves: sessionTasks.push_back(StartTask(MovesLimitation())); break;
    }
    switch (sessionType) {
        case FieldTarget::Score: sessionTasks.push_back(StartTask(ScoreSession())); break;
        case FieldTarget::Jelly: sessionTasks.push_back(StartTask(JellySession())); break;
        case FieldTarget::Block: sessionTasks.push_back(StartTask(BlockSession())); break;
        case FieldTarget::Color: sessionTasks.push_back(StartTask(ColorSession())); break;
        case FieldTarget::SugarDrop: sessionTasks.push_back(StartTask(SugarDropSession())); break;
    }
    sessionTasks.push_back(StartTask(BaseSession()));
    sessionTasks.push_back(StartTask(ShowingHintRoutine()));
    sessionTasks.push_back(StartTask(ShuffleRoutine()));
    sessionTasks.push_back(StartTask(FindingSolutionsRoutine()));
    sessionTasks.push_back(StartTask(IllnessRoutine()));
}

host::Task SessionAssistant::BaseSession() {
    // Once a frame, in this task's place, until the target or the limit is over.
    co_await host::EachFrameWhile{[](void* on) noexcept {
                                      // The lambda captures nothing and gets the controller as a
                                      // plain pointer, so this cast must name the type of the
                                      // `this` passed below.
                                      const auto* s = static_cast<const SessionAssistant*>(on);
                                      if (s->limitationRoutineIsOver || s->targetRoutineIsOver) return false;
                                      isPlayingFeed.Publish(true);
                                      return true;
                                  },
                                  this};
    isPlayingFeed.Publish(false);

    // The outcome is read once, in the frame in which either task is first seen over.
    if (reachedTheTarget) {
        // The win path keeps the board through the burning of the last moves and the wait for
        // quiet counters; only then may the camera leave and the board go.
        co_await BurnLastMovesToPowerups();
        co_await Utils::WaitFor([this] { return CanIWait(); }, 1.0f);
        co_await HideField();
        RemoveField();
        ShowWinPopup();
    } else {
        co_await HideField();
        RemoveField();
        ShowLosePopup();
    }
}

void SessionAssistant::AddExtraMoves() {
    if (!isPlaying) return;
    // Raised before `wait` drops, so a task that sees the offer closed finds the new count: with 0
    // left it reads 5.
    movesCount += 5;
    ShowPage("Field");
    wait = false;
}

void SessionAssistant::AddExtraTime() {}

void SessionAssistant::Continue() {
    ShowPage("Field");
    wait = false;
}

void SessionAssistant::PlayNextLevel() {
    if (PanelAnimating() || !LevelProfile::main) return;
    LevelDirectory::Open(LevelProfile::main->level + 1);
}

void SessionAssistant::RestartLevel() {
    if (PanelAnimating()) return;
    // Stopping comes first, since the other order would stop the new routine as well. It also ends
    // BaseSession, which could otherwise bring up a result popup during the restart.
    StopAllTasks();
    StartTask(RetartLevelRoutine());
}

void SessionAssistant::Quit() {
    if (PanelAnimating()) return;
    StopAllTasks();
    StartTask(QuitRoutine());
}

host::Task SessionAssistant::RetartLevelRoutine() {
    isPlaying = false;
    HideAllPanels();
    co_await HideField();
    RemoveField();
    // Read after the glide, so the level opened is the one current at that moment; with no profile
    // the board is gone and nothing opens.
    if (LevelProfile::main) LevelDirectory::Open(LevelProfile::main->level);
}

host::Task SessionAssistant::QuitRoutine() {
    isPlaying = false;
    HideAllPanels();
    co_await HideField();
    // The board is removed only after the glide has ended, so it stays in view while the camera
    // moves away.
    RemoveField();
    ShowPage("LevelList");
    PlayMusic("Menu");
}

