#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/level_fault.h"
#include "core/level_profile.h"
#include "editor/level_layout.h"

// What the editor's palette paints: one layer of a level's cells.
enum class EditorLayer { Slot, Generator, Teleport, SugarDrop, Chip, Jelly, Block, Powerup, WallV, WallH };

// The level being edited: its profile, the file it came from, the history of its changes and
// what the level checker finds in it after each change. Every change is one step of the
// history unless it falls inside a stroke (a drag of the brush), which is one step as a whole.
// Changes keep every code within its grid's range; what the checker refuses (a chip on a hole,
// a teleport into a hole, a Jelly level without jelly) is allowed and listed as a fault.
class LevelDocument {
public:
    // A new level of `width` x `height` (1..12 each) cells of random chips; no file yet.
    static LevelDocument New(int width, int height);
    // Opens a level file; none with `error` set to the first fault of a file that cannot be
    // edited (unreadable, not a level, or with faults).
    static std::optional<LevelDocument> Open(const std::filesystem::path& path, std::string& error);

    const LevelProfile& Profile() const { return profile_; }
    const std::filesystem::path& Path() const { return path_; }
    // Faults and warnings of the level as it stands, as check-levels reports them.
    const std::vector<LevelFault>& Faults() const { return faults_; }
    const std::vector<LevelFault>& Warnings() const { return warnings_; }
    bool HasFaults() const { return !faults_.empty(); }
    // Changed since it was opened or last saved.
    bool Modified() const { return revision_ != savedRevision_; }

    // The code a layer holds at profile cell (x, row); walls read the wall right of the cell
    // (WallV) or below it (WallH).
    int Code(EditorLayer layer, int x, int row) const;
    // The code that erasing puts back: a cell, no generator, a random chip, nothing else.
    static int EmptyCode(EditorLayer layer);
    // The highest code a layer takes (teleports: 144).
    static int MaxCode(EditorLayer layer);

    // Sets one cell of a layer; false when nothing changed (or the cell is off the board or the
    // code out of range).
    bool Paint(EditorLayer layer, int x, int row, int code);
    // Sets every cell of the rectangle between two corners, as one step.
    bool Fill(EditorLayer layer, int x0, int row0, int x1, int row1, int code);
    // Sends chips from one cell to another (a cell onto itself removes its teleport).
    bool SetTeleport(int x, int row, int targetX, int targetRow);
    // Changes the board's size; cells that still fit keep everything, the others and the walls
    // and teleports that reach past the new edge are cleared.
    bool Resize(int width, int height);

    // Settings, each one step; false when the value is out of range or unchanged.
    bool SetChipCount(int count);
    bool SetTarget(FieldTarget target);
    bool SetLimitation(Limitation limitation);
    bool SetMoveCount(int moves);
    bool SetDuration(int seconds);
    bool SetStarScores(int first, int second, int third);
    bool SetColorTarget(int colour, int count);
    bool SetSugarDropCount(int count);
    bool SetStonePortion(float portion);
    bool SetTitle(const std::string& language, const std::string& text);

    // A stroke gathers the changes until its end into one step.
    void BeginStroke();
    void EndStroke();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();
    std::size_t UndoDepth() const { return undo_.size(); }

    // The level file's text as Save writes it.
    std::string Text() const;
    // Writes the level to `path` (its own file when empty) through a temporary file renamed
    // into place. Refuses a level with faults over a file that holds a good level, and says why.
    bool Save(std::string& error, const std::filesystem::path& path = {});

    // Gives a new level the file Save writes it to.
    void SetPath(std::filesystem::path path) {
        path_ = std::move(path);
        Check();
    }

    // How the check names the file in faults.
    std::string FileName() const;

private:
    LevelDocument() = default;
    // Runs one change as a step of the history; keeps the step only when the profile changed.
    template <typename ChangeFn>
    bool Change(ChangeFn&& change);
    bool SetCell(EditorLayer layer, int x, int row, int code);
    void Check();

    LevelProfile profile_;
    LevelLayout layout_;
    std::filesystem::path path_;
    // A state the history can go back or forward to.
    struct Step {
        LevelProfile profile;
        long revision = 0;
    };
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    std::vector<LevelFault> faults_;
    std::vector<LevelFault> warnings_;
    int strokeDepth_ = 0;
    bool strokeChanged_ = false;
    long revision_ = 0;
    long savedRevision_ = 0;
    long nextRevision_ = 1;
};
