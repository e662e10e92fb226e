#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/int2.h"
#include "editor/editor_palette.h"
#include "editor/level_document.h"
#include "editor/level_measure.h"
#include "host/object.h"
#include "host/vector.h"

class EditorBoard;
namespace host {
class ButtonWidget;
class TextWidget;
}  // namespace host

// The level editor as a page of the interface ("Editor"): the board, the palette, the
// level's settings, the faults the check finds, and the buttons to undo, redo, save,
// play-test and measure. It is built in code over the game's interface, so `press`, `tap`
// (on a board cell: column, then row from the top) and `dump` drive it as they drive the game.
class EditorScreen : public host::Cloneable<EditorScreen> {
public:
    static inline EditorScreen* main = nullptr;

    std::optional<LevelDocument> document;
    // The game's data folder (the simulator plays the level with its art and interface).
    std::filesystem::path assets;
    // Headless runs wait for a measure to finish in the press that started it.
    bool measureBlocks = false;
    // The page is to show as soon as the interface takes a page change.
    bool showPending = false;
    // What the last refused action said (a save over a good file, a play with faults).
    std::string status;

    // Builds the page under the interface's page manager, before the interface's first frame
    // (which shows it when it is the default page).
    static EditorScreen* Install(LevelDocument level, std::filesystem::path assets);

    const PaletteEntry& Selected() const { return *selected_; }
    void Select(const PaletteEntry& entry);
    // What a click on a cell does with the selected entry (erase: the right button).
    void Use(int x, int row, bool erase);
    bool Undo();
    bool Redo();
    bool Save();
    // Plays the level as the game would; back on the editor when the level is left.
    bool PlayTest();
    bool Measure();
    bool ApplyProposedStars();
    // Shows `status` among the faults.
    void ShowStatus() { Refresh(); }
    // The screen point of profile cell (x, row), or none off the board.
    std::optional<host::Vector2> CellPoint(int x, int row) const;
    // The level being edited, its faults and warnings, the history and the measure, for `dump`.
    nlohmann::json Dump() const;
    const LevelMeasure& measure() const { return *measure_; }

protected:
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

private:
    void Build(host::SceneObject* panel);
    void Refresh();
    void StepSetting(const std::string& name, int direction);
    // Starts or ends typing the title of a language ("en", "ru").
    void EditTitle(const std::string& language);
    // Keyboard shortcuts, typing a title, and erasing with the right button.
    void HandleKeys();

    const PaletteEntry* selected_ = nullptr;
    bool fillMode_ = false;
    bool secondaryHeld_ = false;
    std::string titleEditing_;
    host::ButtonWidget* titleButtons_[2] = {nullptr, nullptr};
    host::TextWidget* titleLabels_[2] = {nullptr, nullptr};
    int colourTarget_ = 0;  // the colour whose count the steppers change
    bool playTesting_ = false;
    std::optional<int2> picked_;
    host::Ref<host::SceneObject> panel_;
    EditorBoard* board_ = nullptr;
    std::vector<std::pair<const PaletteEntry*, host::ButtonWidget*>> paletteButtons_;
    host::ButtonWidget* fillButton_ = nullptr;
    host::ButtonWidget* undoButton_ = nullptr;
    host::ButtonWidget* redoButton_ = nullptr;
    host::TextWidget* heading_ = nullptr;
    std::vector<std::pair<std::string, host::TextWidget*>> settingValues_;
    std::vector<host::TextWidget*> faultLines_;
    host::TextWidget* measureText_ = nullptr;
    host::ButtonWidget* applyButton_ = nullptr;
    // Shared by a copy: the workers belong to the one measure.
    std::shared_ptr<LevelMeasure> measure_ = std::make_shared<LevelMeasure>();
};
