#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/powerup.h"
#include "core/side.h"
#include "host/object.h"
#include "host/vector.h"

class BlockInterface;
class Chip;
class Field;
class Jelly;
class Slot;

// Builds the board of the current level (cells, jelly, blockers, walls, first chips and
// authored power-ups), answers board queries by coordinates, creates every chip and power-up
// and forwards hits to jelly and blockers.
class FieldAssistant : public host::Cloneable<FieldAssistant> {
public:
    static inline FieldAssistant* main = nullptr;

    // Every slot of the current board by its key, x + "x" + y.
    std::unordered_map<std::string, host::Ref<Slot>> slots;
    // Distance between neighbouring cell centres in world units.
    float slotoffset = 0.7f;
    // Layout of the current board; none before the first build.
    std::shared_ptr<Field> field;
    // The board folder "Slots" under which every cell hangs.
    host::Ref<host::SceneObject> slotFolder;
    // Colour names by colour index.
    std::array<std::string, 6> chipTypes{"Red", "Green", "Blue", "Yellow", "Purple", "Orange"};

    // The current field's size; 0 while there is no field.
    static int width();
    static int height();

    // Builds the board of LevelProfile::main, replacing the one there was.
    void CreateField();
    // CreateField in two halves. The first removes the old board and builds the new one's cells
    // with their jelly, blockers and walls (no random number is drawn), false when it cannot
    // build; the second puts in the chips and power-ups and opens the session's counters, after
    // a first half that built. Between the two the random numbers may be seeded: the simulator
    // builds a level's cells once for all its plays.
    bool CreateCells();
    void FillCells();
    // Removes the board folder with everything under it, at once.
    void RemoveField();

    // The slot of cell (x, y); nullptr outside the board and on holes.
    Slot* GetSlot(int x, int y) const;
    // The slot next to (x, y) on `side` by grid position, walls ignored.
    Slot* GetNearSlot(int x, int y, Side side) const;
    Jelly* GetJelly(int x, int y) const;
    BlockInterface* GetBlock(int x, int y) const;

    // World position of the centre of cell (x, y).
    host::Vector3 CellPosition(int x, int y) const;

    // Hits the jelly of (x, y) once; nothing when there is none.
    void JellyCrush(int x, int y);
    // Hits the blocker of (x, y); with `radius` first the blockers and stones of the four
    // straight neighbours by grid position (walls do not shield them).
    void BlockCrush(int x, int y, bool radius);

    // Chip creators: a copy of the chip's template at world `position`, put into cell (x, y)
    // (which must exist), from where it travels to the cell by itself. nullptr when the
    // catalogue lacks the template or the cell does not exist.
    Chip* GetNewSimpleChip(int x, int y, const host::Vector3& position, int id);
    // A coloured chip of a random colour in play.
    Chip* GetNewSimpleChip(int x, int y, const host::Vector3& position);
    Chip* GetNewStone(int x, int y, const host::Vector3& position);
    Chip* GetSugarChip(int x, int y, const host::Vector3& position);
    Chip* GetNewBomb(int x, int y, const host::Vector3& position, int id);
    Chip* GetNewCrossBomb(int x, int y, const host::Vector3& position, int id);
    Chip* GetNewColorBomb(int x, int y, const host::Vector3& position, int id);

    // Replaces the chip of cell (x, y) with a power-up of kind `p` in the chip's colour (a
    // random colour when the cell holds no coloured chip); the old chip goes at once, without
    // score or effects.
    Chip* AddPowerup(int x, int y, Powerup p);
    // Turns a random ordinary coloured chip that stands in a cell, not being matched or
    // destroyed, into a power-up; nullptr when there is none.
    Chip* AddPowerup(Powerup p);

    // Writes a blocker code into the current field's block grid at (x, y), if that cell exists.
    static void SetBlockCode(int x, int y, int code);

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void GenerateSlots();
    void GenerateJelly();
    void GenerateBlockers();
    void GenerateWalls();
    void GenerateChips();
    void GeneratePowerups();
    Chip* CreateChip(int x, int y, const host::Vector3& position, std::string_view key, std::string_view name);
    // The colour name of `id`, or "" outside 0..5.
    const std::string* ColorName(int id) const;

    // Cells found in `slots`, by x * height + y: the match analysis asks for cells by
    // position many times a frame. An entry counts only while its slot lives and has those
    // coordinates; a new board destroys the old cells before it makes its own.
    mutable std::vector<host::Ref<Slot>> slotGrid_;
    mutable const Field* slotGridField_ = nullptr;
    // CreateCells built the cells that FillCells has not filled yet.
    bool cellsToFill_ = false;
    // GetSlot past the grid: looks the cell up by key and keeps it in the grid.
    [[gnu::noinline]] Slot* FindSlot(int x, int y, std::size_t index) const;
};
