#pragma once

#include <map>
#include <memory>

#include "host/object.h"

class LevelProfile;
class LevelButtonLocker;
namespace host {
class TextWidget;
}

// One level's button on the map. Its number is its place among its siblings (the first is
// level 1); choosing it makes its profile the current level and opens the level popup.
class LevelButton : public host::Cloneable<LevelButton> {
public:
    // Every level button made, by level number. A number is registered once; an entry whose
    // button is gone (a new scene) is taken by the next button of that number.
    static inline std::map<int, host::Ref<LevelButton>> all;

    host::Ref<LevelButtonLocker> locker;
    host::Ref<host::TextWidget> label;
    std::shared_ptr<LevelProfile> profile;

    // A click on the button of level `i`, when there is one.
    static void PlayLevel(int i);
    // The button of level `i`, or nullptr.
    static LevelButton* Find(int i);

    // LoadLevel() unless a panel clip runs.
    void OnClick();
    // The level becomes current (a Color level's board is built and started at once, so the
    // popup can show its colours), then the popup opens.
    void LoadLevel();
    bool IsLocked() const;
    int GetNumber() const;
    // Scrolls the map to this button when it is the furthest unlocked level.
    void ShowItIfItCurrentLevel();

protected:
    void OnCreate() override;
};
