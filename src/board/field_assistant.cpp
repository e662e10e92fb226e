/*
 * Turns the level profile into a playable board and serves it during play. CreateCells removes the
 * old board, makes a new Field and builds slots, jelly, blockers and walls, slots first because
 * the later steps look them up; FillCells then adds chips and authored power-ups. Coordinates lead
 * to live objects through GetSlot, which reads a position grid first and falls back on the `slots`
 * map. New chips pass through CreateChip to their slot, and Slot::SetChip writes them into the
 * Field grids.
 */
#include "board/field_assistant.h"

#include <string_view>
#include <vector>

#include "board/block.h"
#include "board/block_interface.h"
#include "board/branch.h"
#include "board/content_assistant.h"
#include "board/field.h"
#include "board/jelly.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_generator.h"
#include "board/slot_gravity.h"
#include "board/slot_teleport.h"
#include "board/wall.h"
#include "board/weed.h"
#include "chips/chip.h"
#include "chips/simple_chip.h"
#include "chips/stone_chip.h"
#include "core/level_profile.h"
#include "core/utils.h"
#include "host/log.h"
#include "host/random.h"
#include "session/session_assistant.h"

namespace {

std::size_t U(int v) { return static_cast<std::size_t>(v); }

std::string Coords(int x, int y) { return std::to_string(x) + "x" + std::to_string(y); }

// Two names in one, on the stack for the template and object names of chips.
class Joined {
public:
    Joined(std::string_view a, std::string_view b) {
        // Names that fit the 48 bytes are copied side by side into the buffer: "SimpleChip" and
        // "Yellow" take 16 and need no allocation. A longer pair goes into spilled_, and view_
        // points at whichever holds it.
        if (a.size() + b.size() > sizeof onStack_) {
            spilled_.append(a).append(b);
            view_ = spilled_;
            return;
        }
        a.copy(onStack_, a.size());
        b.copy(onStack_ + a.size(), b.size());
        view_ = {onStack_, a.size() + b.size()};
    }
    // view_ points into this object's own storage, so a member-wise copy would look at the
    // characters of the original.
    Joined(const Joined&) = delete;
    Joined& operator=(const Joined&) = delete;
    operator std::string_view() const { return view_; }  // NOLINT: stands for the joined name

private:
    char onStack_[48];
    std::string spilled_;
    std::string_view view_;
};

// Hangs `child` under `parent`, keeping its place in the world.
void HangUnder(host::SceneObject* child, host::SceneObject* parent) {
    if (child && parent) child->SetParent(parent, true);
}

}  // namespace

void FieldAssistant::OnCreate() { main = this; }

void FieldAssistant::OnDestroyed() {
    // An assistant that has already been replaced as `main` must not clear its successor's pointer
    // when it goes.
    if (main == this) main = nullptr;
}

int FieldAssistant::width() { return main && main->field ? main->field->width : 0; }

int FieldAssistant::height() { return main && main->field ? main->field->height : 0; }

// Centres the board on the world origin. With 8 columns and the default offset of 0.7, x = 0 lies
// at 0.7 * (0 - 3.5) = -2.45 and x = 7 at 2.45. The sizes are floats so that the half is not lost
// in the division.
host::Vector3 FieldAssistant::CellPosition(int x, int y) const {
    const float w = static_cast<float>(field ? field->width : 0);
    const float h = static_cast<float>(field ? field->height : 0);
    return {slotoffset * (static_cast<float>(x) - (w - 1) / 2), slotoffset * (static_cast<float>(y) - (h - 1) / 2), 0};
}

// --- Building -------------------------------------------------------------------------

void FieldAssistant::CreateField() {
    if (CreateCells()) FillCells();
}

bool FieldAssistant::CreateCells() {
    // Clearing the flag first means a build that fails leaves FillCells nothing to do. The old
    // board is removed before the check, so it is gone even when this returns false.
    cellsToFill_ = false;
    RemoveField();
    if (!LevelProfile::main || !ContentAssistant::main) {
        host::Log::Error("the board needs a current level and the content catalogue");
        return false;
    }
    const LevelProfile& profile = *LevelProfile::main;
    field = std::make_shared<Field>(profile.width, profile.height);
    field->chipCount = profile.chipCount;
    SessionAssistant::Reset();

    // GenerateSlots ends by linking each slot to its neighbours and clearing its wall marks, so
    // walls have to come afterwards. Blockers must be in before FillCells, since GenerateChips
    // reads their codes from the block grid.
    GenerateSlots();
    GenerateJelly();
    GenerateBlockers();
    GenerateWalls();
    cellsToFill_ = true;
    return true;
}

void FieldAssistant::FillCells() {
    if (!cellsToFill_) return;
    cellsToFill_ = false;
    // Chips go first: a power-up takes its colour from the chip it replaces.
    GenerateChips();
    GeneratePowerups();

    if (SessionAssistant* session = SessionAssistant::main) {
        session->SetEnabled(true);
        session->EventCounter();
    }
}

void FieldAssistant::RemoveField() {
    // At once rather than at the end of the frame: a board built in the same frame must not
    // find the old cells by name, and the old chips give back their share of the session
    // counters before the session is reset for the new board.
    if (host::SceneObject* folder = slotFolder.Get()) host::SceneObject::DestroyNow(folder);
    slotFolder = nullptr;
}

void FieldAssistant::GenerateSlots() {
    const LevelProfile& profile = *LevelProfile::main;
    Field& f = *field;
    host::SceneObject* folder = host::SceneObject::Create("Slots");
    slotFolder = folder;
    folder->AddBehaviour<RestingCheck>();  // right before the first cell in the frame pass
    // The refs left from the old board point to destroyed cells, and a smaller board would not
    // overwrite all of the old keys.
    slots.clear();
    for (int x = 0; x < f.width; ++x) {
        for (int y = 0; y < f.height; ++y) {
            // The profile counts rows from the top, the board from the bottom: on a board 9 high,
            // y = 0 reads row 8 and y = 8 reads row 0.
            const int row = f.height - 1 - y;
            f.slots[U(x)][U(y)] = profile.GetSlot(x, row);
            f.generator[U(x)][U(y)] = profile.GetGenerator(x, row);
            f.sugarDrop[U(x)][U(y)] = profile.GetSugarDrop(x, row);
            f.teleport[U(x)][U(y)] = profile.GetTeleport(x, row);
            if (!f.slots[U(x)][U(y)]) continue;

            host::SceneObject* go = ContentAssistant::main->GetItem("SlotEmpty", CellPosition(x, y));
            if (!go) continue;
            go->SetName(Slot::ObjectName(x, y));
            HangUnder(go, folder);
            Slot* slot = go->GetBehaviour<Slot>();
            slot->x = x;
            slot->y = y;
            if (f.generator[U(x)][U(y)]) go->AddBehaviour<SlotGenerator>();
            if (f.teleport[U(x)][U(y)] > 0) go->AddBehaviour<SlotTeleport>()->targetID = f.teleport[U(x)][U(y)];
            if (profile.target == FieldTarget::SugarDrop && f.sugarDrop[U(x)][U(y)]) {
                slot->sugarDropSlot = true;
                if (host::SceneObject* mark = ContentAssistant::main->GetItem("SugarDrop", go->position())) {
                    mark->SetName("SugarDrop");
                    HangUnder(mark, go);
                    // Set after hanging, so the offset counts from the cell's centre and not from
                    // the world origin.
                    mark->SetLocalPosition({0, -0.1f, 0});
                }
            }
            slots[Slot::Key(x, y)] = slot;
        }
    }
    // Right after the last cell in the frame pass.
    folder->AddBehaviour<RestingDraws>();
    // A second pass, because Initialize asks for the neighbours on all sides and runs once per
    // slot: in the first loop the cells to the right and above would not exist yet and would be
    // linked as nullptr.
    for (int x = 0; x < f.width; ++x)
        for (int y = 0; y < f.height; ++y)
            if (Slot* s = GetSlot(x, y)) s->Initialize();
}

void FieldAssistant::GenerateJelly() {
    const LevelProfile& profile = *LevelProfile::main;
    Field& f = *field;
    for (int x = 0; x < f.width; ++x) {
        for (int y = 0; y < f.height; ++y) {
            const int level = profile.GetJelly(x, f.height - 1 - y);
            f.jellies[U(x)][U(y)] = level;
            Slot* slot = GetSlot(x, y);
            if (!slot || level <= 0) continue;
            host::SceneObject* go = ContentAssistant::main->GetItem("Jelly", slot->sceneObject()->position());
            Jelly* jelly = go ? go->GetBehaviour<Jelly>() : nullptr;
            if (!jelly) continue;
            // JellyCrush finds the jelly by this object name, while GetJelly goes through the
            // slot, so both the name and SetJelly are needed.
            go->SetName("Jelly_" + Coords(x, y));
            HangUnder(go, slot->sceneObject());
            jelly->level = level;
            slot->SetJelly(jelly);
        }
    }
}

void FieldAssistant::GenerateBlockers() {
    const LevelProfile& profile = *LevelProfile::main;
    Field& f = *field;
    for (int x = 0; x < f.width; ++x) {
        for (int y = 0; y < f.height; ++y) {
            const int code = profile.GetBlock(x, f.height - 1 - y);
            f.blocks[U(x)][U(y)] = code;
            Slot* slot = GetSlot(x, y);
            // Codes 1 to 3 are a Block of that level, so 2 makes a block with level 2; 4 is a Weed
            // and 5 a Branch. Other codes stay in the grid and make no object.
            if (!slot || code < 1 || code > 5) continue;
            const char* key = code <= 3 ? "Block" : (code == 4 ? "Weed" : "Branch");
            host::SceneObject* go = ContentAssistant::main->GetItem(key, slot->sceneObject()->position());
            if (!go) continue;
            go->SetName(std::string(key) + "_" + Coords(x, y));
            HangUnder(go, slot->sceneObject());
            if (code <= 3) {
                if (Block* block = go->GetBehaviour<Block>()) {
                    block->slot = slot;
                    block->level = code;
                    slot->SetBlock(block);
                    block->Initialize();
                }
            } else if (code == 4) {
                if (Weed* weed = go->GetBehaviour<Weed>()) {
                    weed->slot = slot;
                    slot->SetBlock(weed);
                    weed->Initialize();
                }
            } else if (Branch* branch = go->GetBehaviour<Branch>()) {
                branch->slot = slot;
                slot->SetBlock(branch);
                branch->Initialize();
            }
        }
    }
    SlotGravity::Reshading();
}

void FieldAssistant::GenerateWalls() {
    const LevelProfile& profile = *LevelProfile::main;
    Field& f = *field;
    const float w = static_cast<float>(f.width);
    const float h = static_cast<float>(f.height);
    std::vector<host::Ref<Wall>> walls;
    // A wall carries the coordinates of the cell on its lower side: WallV at (x, y) stands between
    // x and x + 1, WallH between y and y + 1. One template serves both, turned by -90 degrees for
    // the horizontal kind.
    auto place = [&](int x, int y, bool horizontal, const host::Vector3& position) {
        const host::Vector3 rotation{0, 0, horizontal ? -90.0f : 0.0f};
        host::SceneObject* go = ContentAssistant::main->GetItem("Wall", position, rotation);
        if (!go) return;
        go->SetName((horizontal ? "WallH_" : "WallV_") + Coords(x, y));
        if (Slot* slot = GetSlot(x, y)) HangUnder(go, slot->sceneObject());
        if (Wall* wall = go->GetBehaviour<Wall>()) {
            wall->x = x;
            wall->y = y;
            wall->h = horizontal;
            walls.emplace_back(wall);
        }
    };
    // The last column has no neighbour to its right, so there is one wall column fewer than cells.
    // A wall sits halfway between two centres: with 8 columns, x = 0 gives 0.7 * (0 - 3) = -2.1,
    // between the centres at -2.45 and -1.75.
    for (int x = 0; x < f.width - 1; ++x) {
        for (int y = 0; y < f.height; ++y) {
            const bool set = profile.GetWallV(x, f.height - 1 - y);
            f.wallsV[U(x)][U(y)] = set;
            if (set)
                place(x, y, false,
                      {slotoffset * (static_cast<float>(x) - (w - 2) / 2),
                       slotoffset * (static_cast<float>(y) - (h - 1) / 2), 0});
        }
    }
    for (int x = 0; x < f.width; ++x) {
        for (int y = 0; y < f.height - 1; ++y) {
            // Height - 2 because there are height - 1 wall rows: on a board 9 high, y = 0 reads
            // row 7 and y = 7 reads row 0.
            const bool set = profile.GetWallH(x, f.height - 2 - y);
            f.wallsH[U(x)][U(y)] = set;
            if (set)
                place(x, y, true,
                      {slotoffset * (static_cast<float>(x) - (w - 1) / 2),
                       slotoffset * (static_cast<float>(y) - (h - 2) / 2), 0});
        }
    }
    // Initialize waits until every wall has been placed and has its coordinates.
    for (auto& ref : walls)
        if (Wall* wall = ref.Get()) wall->Initialize();
}

void FieldAssistant::GenerateChips() {
    const LevelProfile& profile = *LevelProfile::main;
    Field& f = *field;
    for (int x = 0; x < f.width; ++x)
        for (int y = 0; y < f.height; ++y) f.chips[U(x)][U(y)] = profile.GetChip(x, f.height - 1 - y);
    f.FirstChipGeneration();
    // The session gets the same mapping, since GetNewSimpleChip draws later random chips through
    // the session's colorMask.
    if (SessionAssistant* session = SessionAssistant::main)
        for (std::size_t i = 0; i < f.colorMask.size(); ++i) session->colorMask[i] = f.colorMask[i];

    const host::Vector3 start{0, 2, 0};
    for (int x = 0; x < f.width; ++x) {
        for (int y = 0; y < f.height; ++y) {
            // A hole can carry a colour in the grid (a branch code on it), but never a chip.
            if (!GetSlot(x, y)) continue;
            const int c = f.GetChip(x, y);
            const int b = f.blocks[U(x)][U(y)];
            // Colours here are already mapped by colorMask. A coloured chip can stand in a cell
            // with a branch (5) but not with a block or weed; a stone needs a cell with no
            // blocker. Colour 3 on block code 4 thus makes nothing.
            if (c >= 0 && c <= 5 && (b == 0 || b == 5)) GetNewSimpleChip(x, y, start, c);
            else if (c == 9 && b == 0) GetNewStone(x, y, start);
        }
    }
}

void FieldAssistant::GeneratePowerups() {
    const LevelProfile& profile = *LevelProfile::main;
    Field& f = *field;
    for (int x = 0; x < f.width; ++x) {
        for (int y = 0; y < f.height; ++y) {
            const int code = profile.GetPowerup(x, f.height - 1 - y);
            // Written first: when a power-up is made, Slot::SetChip replaces this code with the
            // chip's own powerId.
            f.powerUps[U(x)][U(y)] = code;
            if (code <= 0 || !GetSlot(x, y)) continue;
            switch (code) {
                case 1: AddPowerup(x, y, Powerup::CrossBomb); break;
                case 2: AddPowerup(x, y, Powerup::SimpleBomb); break;
                case 3: AddPowerup(x, y, Powerup::ColorBomb); break;
                default: break;
            }
        }
    }
}

// --- Queries --------------------------------------------------------------------------

Slot* FieldAssistant::GetSlot(int x, int y) const {
    const Field* f = field.get();
    // The field's own check, spelled out here: the match analysis asks many times a frame.
    if (!f || x < 0 || y < 0 || x >= f->width || y >= f->height || !f->slots[U(x)][U(y)]) return nullptr;
    // Column by column: on a board 9 high, (2, 3) has index 2 * 9 + 3 = 21.
    const std::size_t index = U(x) * U(f->height) + U(y);
    // The cached slot counts only if the grid was made for this Field and size, the slot still
    // lives and its coordinates match; otherwise FindSlot looks it up.
    if (slotGridField_ == f && slotGrid_.size() == U(f->width) * U(f->height)) [[likely]]
        if (Slot* s = slotGrid_[index].Get(); s && s->x == x && s->y == y) [[likely]] return s;
    return FindSlot(x, y, index);
}

// Expects a field and coordinates that GetSlot has already checked. The grid is emptied when the
// Field or the cell count changes; slotGridField_ is compared but never dereferenced. A miss is
// stored as nullptr, which makes the next GetSlot search the map again and find a slot added
// since.
Slot* FieldAssistant::FindSlot(int x, int y, std::size_t index) const {
    const std::size_t cells = U(field->width) * U(field->height);
    if (slotGridField_ != field.get() || slotGrid_.size() != cells) {
        slotGrid_.assign(cells, nullptr);
        slotGridField_ = field.get();
    }
    auto it = slots.find(Slot::Key(x, y));
    Slot* found = it == slots.end() ? nullptr : it->second.Get();
    slotGrid_[index] = found;
    return found;
}

Slot* FieldAssistant::GetNearSlot(int x, int y, Side side) const {
    return GetSlot(x + Utils::SideOffsetX(side), y + Utils::SideOffsetY(side));
}

Jelly* FieldAssistant::GetJelly(int x, int y) const {
    Slot* s = GetSlot(x, y);
    return s ? s->GetJelly() : nullptr;
}

BlockInterface* FieldAssistant::GetBlock(int x, int y) const {
    Slot* s = GetSlot(x, y);
    return s ? s->GetBlock() : nullptr;
}

void FieldAssistant::SetBlockCode(int x, int y, int code) {
    if (!main || !main->field || !main->field->GetSlot(x, y)) return;
    main->field->blocks[U(x)][U(y)] = code;
    SlotGravity::MatchesChanged();  // the move search reads the block grid
}

// --- Hits -----------------------------------------------------------------------------

void FieldAssistant::JellyCrush(int x, int y) {
    if (Jelly* jelly = host::FindBehaviour<Jelly>("Jelly_" + Coords(x, y))) jelly->JellyCrush();
}

void FieldAssistant::BlockCrush(int x, int y, bool radius) {
    if (radius) {
        // The neighbours are hit before the cell itself. A neighbour's blocker is asked whether a
        // nearby hit affects it, while the cell's own blocker is hit without asking.
        for (Side side : Utils::straightSides) {
            const int nx = x + Utils::SideOffsetX(side);
            const int ny = y + Utils::SideOffsetY(side);
            if (BlockInterface* b = GetBlock(nx, ny))
                if (b->CanBeCrushedByNearSlot()) b->BlockCrush();
            if (Slot* s = GetSlot(nx, ny))
                if (Chip* c = s->GetChip())
                    if (c->GetBehaviour<StoneChip>()) c->DestroyChip();
        }
    }
    if (BlockInterface* b = GetBlock(x, y)) b->BlockCrush();
}

// --- Chips ----------------------------------------------------------------------------

const std::string* FieldAssistant::ColorName(int id) const {
    if (id < 0 || id >= static_cast<int>(chipTypes.size())) return nullptr;
    return &chipTypes[U(id)];
}

Chip* FieldAssistant::CreateChip(int x, int y, const host::Vector3& position, std::string_view key,
                                 std::string_view name) {
    Slot* slot = GetSlot(x, y);
    // Checked before the template is copied, so a call for a hole leaves no stray object in the
    // scene.
    if (!slot || !ContentAssistant::main) return nullptr;
    host::SceneObject* go = ContentAssistant::main->GetItem(key, position);
    if (!go) return nullptr;
    go->SetName(std::string(name));
    Chip* chip = go->GetBehaviour<Chip>();
    if (chip) slot->SetChip(chip);
    return chip;
}

Chip* FieldAssistant::GetNewSimpleChip(int x, int y, const host::Vector3& position, int id) {
    const std::string* color = ColorName(id);
    // Id 0 asks for template "SimpleChipRed" and names the object "Chip_Red". Both Joined
    // temporaries live until CreateChip has returned.
    return color ? CreateChip(x, y, position, Joined("SimpleChip", *color), Joined("Chip_", *color)) : nullptr;
}

Chip* FieldAssistant::GetNewSimpleChip(int x, int y, const host::Vector3& position) {
    const int count = field ? field->chipCount : 0;
    const int r = host::Random::Range(0, count);
    // r is a level colour and colorMask turns it into the shown one: with colorMask[2] = 5, a draw
    // of 2 makes an orange chip. Without a session the draw is used as it is.
    const int id = SessionAssistant::main ? SessionAssistant::main->colorMask[U(r)] : r;
    return GetNewSimpleChip(x, y, position, id);
}

Chip* FieldAssistant::GetNewStone(int x, int y, const host::Vector3& position) {
    return CreateChip(x, y, position, "Stone", "Stone");
}

Chip* FieldAssistant::GetSugarChip(int x, int y, const host::Vector3& position) {
    return CreateChip(x, y, position, "Sugar", "Sugar");
}

Chip* FieldAssistant::GetNewBomb(int x, int y, const host::Vector3& position, int id) {
    const std::string* color = ColorName(id);
    return color ? CreateChip(x, y, position, Joined("SimpleBomb", *color), Joined("Bomb_", *color)) : nullptr;
}

Chip* FieldAssistant::GetNewCrossBomb(int x, int y, const host::Vector3& position, int id) {
    const std::string* color = ColorName(id);
    return color ? CreateChip(x, y, position, Joined("CrossBomb", *color), Joined("CrossBomb_", *color)) : nullptr;
}

Chip* FieldAssistant::GetNewColorBomb(int x, int y, const host::Vector3& position, int id) {
    const std::string* color = ColorName(id);
    return color ? CreateChip(x, y, position, Joined("ColorBomb", *color), Joined("ColorBomb", *color)) : nullptr;
}

// --- Power-ups ------------------------------------------------------------------------

Chip* FieldAssistant::AddPowerup(int x, int y, Powerup p) {
    Slot* slot = GetSlot(x, y);
    if (!slot) return nullptr;
    SlotForChip* holder = slot->slotForChip.Get();
    if (!holder) return nullptr;
    Chip* held = holder->GetChip();
    int id = held ? held->id : -1;
    // A cell without a coloured chip (empty, a stone, a sugar drop) gets a random colour; the
    // colour names only cover 0..5.
    if (id < 0 || id > 5) {
        const int count = LevelProfile::main ? LevelProfile::main->chipCount : 1;
        id = host::Random::Range(0, count);
    }
    if (held) {
        // The old chip leaves the cell and is destroyed at once, so the cell is free when SetChip
        // brings in the new one. Its colour was read above, while it still existed.
        held->ParentRemove();
        host::SceneObject::DestroyNow(held->sceneObject());
    }
    const host::Vector3 position = holder->sceneObject()->position();
    switch (p) {
        case Powerup::SimpleBomb: return GetNewBomb(x, y, position, id);
        case Powerup::CrossBomb: return GetNewCrossBomb(x, y, position, id);
        case Powerup::ColorBomb: return GetNewColorBomb(x, y, position, id);
    }
    return nullptr;
}

Chip* FieldAssistant::AddPowerup(Powerup p) {
    // Only chips that stand in a cell and are neither being matched nor destroyed can turn: a
    // popped chip flies off the board for a while after leaving its cell, and drawing it would
    // make no power-up at all.
    std::vector<Chip*> standing;
    for (SimpleChip* s : host::Scene::FindAll<SimpleChip>()) {
        if (s->matching()) continue;
        Chip* chip = s->GetBehaviour<Chip>();
        if (!chip || chip->destroing) continue;
        SlotForChip* holder = chip->parentSlot.Get();
        if (holder && holder->slot.Get()) standing.push_back(chip);
    }
    // Returning here keeps an empty list from being indexed, and no random number is drawn.
    if (standing.empty()) return nullptr;
    Chip* chosen = standing[U(host::Random::Range(0, static_cast<int>(standing.size())))];
    Slot* slot = chosen->parentSlot.Get()->slot.Get();
    return AddPowerup(slot->x, slot->y, p);
}
