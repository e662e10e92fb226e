/*
 * Builds the level editor's page in code and runs it: board, palette, settings, titles, check
 * results and measuring. Clicks, keys and steppers change the LevelDocument or the screen's own
 * state (selected entry, fill mode, picked cell), and Refresh then rewrites the widgets from both.
 * Install must put the document in place before Build, because the board keeps a pointer to it.
 * OnFrame reads the keys, polls a running measure and notices the end of a play-test; OnAfterFrame
 * then brings the page back. Changes that belong together are wrapped in BeginStroke and
 * EndStroke, which have to stay paired.
 */
#include "editor/editor_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/field_target.h"
#include "core/level_file.h"
#include "core/limitation.h"
#include "editor/editor_board.h"
#include "game/game_scene.h"
#include "host/data_file.h"
#include "host/input.h"
#include "host/ui/button_widget.h"
#include "host/ui/image_widget.h"
#include "host/ui/text_widget.h"
#include "host/ui/widget_canvas.h"
#include "ui/c_panel.h"
#include "ui/ui_server.h"

namespace {

using host::ScreenRect;
using host::Vector2;

// A box in reference pixels from the screen's top left: portrait and landscape.
struct Box {
    float x, y, w, h;
};

// Both anchors sit at the same corner, so the offsets are plain distances from it: {20, 136, 1040,
// 1000} becomes offsets {20, 136} and {1060, 1136}. One widget carries both placements, so turning
// the screen needs no rebuild.
void Place(host::Widget* w, Box portrait, Box landscape) {
    auto set = [](host::WidgetPlacement& p, Box b) {
        p.anchorMin = {0, 0};
        p.anchorMax = {0, 0};
        p.offsetMin = {b.x, b.y};
        p.offsetMax = {b.x + b.w, b.y + b.h};
    };
    host::WidgetPlacement p, l;
    set(p, portrait);
    set(l, landscape);
    w->SetPlacement(p);
    w->SetLandscape(l);
}

host::SceneObject* Child(host::SceneObject* parent, const std::string& name) {
    host::SceneObject* go = host::SceneObject::Create(name);
    go->SetParent(parent, false);
    return go;
}

host::TextWidget* AddText(host::SceneObject* parent, const std::string& name, Box portrait, Box landscape,
                          float size, int align = -1) {
    auto* t = Child(parent, name)->AddBehaviour<host::TextWidget>();
    Place(t, portrait, landscape);
    t->fontSize = size;
    // The smallest size may not exceed the asked size, so 34 may shrink to 18 while a size of 14
    // would stay at 14.
    t->minFontSize = std::min(size, 18.0f);
    t->align = align;
    t->wrap = false;
    t->outline = 0;
    return t;
}

// A button with a label, and a picture above it when `sprite` names one.
host::ButtonWidget* AddButton(host::SceneObject* parent, const std::string& name, const std::string& label,
                              Box portrait, Box landscape, std::function<void()> click,
                              std::string_view sprite = {}, host::TextWidget** labelOut = nullptr) {
    host::SceneObject* go = Child(parent, name);
    auto* b = go->AddBehaviour<host::ButtonWidget>();
    Place(b, portrait, landscape);
    b->art = "button_blue";
    b->border = 18;
    b->blocksPointer = true;
    b->onClick = std::move(click);
    // The picture decides the label's layout: with one, the label takes the lower strip in a
    // smaller font; without one, it fills the middle of the button.
    const bool picture = !sprite.empty();
    if (picture) {
        auto* icon = Child(go, "Icon")->AddBehaviour<host::ImageWidget>();
        icon->sprite = std::string(sprite);
        icon->keepAspect = true;
        icon->SetPlacement({{0.15f, 0.06f}, {0.85f, 0.62f}});
    }
    auto* t = Child(go, "Label")->AddBehaviour<host::TextWidget>();
    t->text = label;
    t->SetPlacement({{0.06f, picture ? 0.60f : 0.12f}, {0.94f, picture ? 0.96f : 0.88f}});
    t->fontSize = picture ? 26 : 34;
    t->minFontSize = 14;
    // A palette word or two may take two lines rather than shrink out of reach.
    t->wrap = !picture;
    t->outline = 0.06f;
    // Handed out for callers that change the label later: the apply and title buttons turn
    // wrapping off, and Refresh rewrites the titles.
    if (labelOut) *labelOut = t;
    return b;
}

// Takes a fraction, not a percentage: 0.456 gives "46%".
std::string Percent(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", 100 * v);
    return text;
}

// The settings the steppers change, in their order on the panel.
struct Setting {
    // Serves as the stem of the widget names (WidthLabel, WidthValue, WidthMinus, WidthPlus) and
    // as the key that StepSetting and Refresh compare as text, so a rename has to be made in those
    // two as well.
    const char* name;
    const char* label;
};
constexpr Setting settings[] = {
    {"Width", "width"},         {"Height", "height"},       {"Colours", "colours"},
    {"Target", "target"},       {"TargetCount", "count"},   {"Limit", "limit"},
    {"LimitCount", "moves"},    {"Star1", "star 1"},        {"Star2", "star 2"},
    {"Star3", "star 3"},        {"ColourTarget", "colour"}, {"Stones", "stones %"},
};

}  // namespace

// Takes the level over by move and returns null when there is no UIServer yet. The panel is left
// inactive at the end, so the page has to be shown afterwards.
EditorScreen* EditorScreen::Install(LevelDocument level, std::filesystem::path assets) {
    UIServer* server = UIServer::main;
    if (!server) return nullptr;
    host::SceneObject* panel = Child(server->sceneObject(), "Editor");
    panel->AddBehaviour<CPanel>();
    auto* frame = panel->AddBehaviour<host::Widget>();
    frame->blocksPointer = true;
    // The editor's own object stays awake while its page is hidden (a play-test, a measure).
    auto* screen = host::SceneObject::Create("EditorScreen")->AddBehaviour<EditorScreen>();
    // Has to come before Build, which stores the document's address in the board and reads the
    // document through Refresh.
    screen->document.emplace(std::move(level));
    screen->assets = std::move(assets);
    screen->panel_ = panel;
    screen->Build(panel);
    // The page and the panel it lists share the name "Editor": the panel object above must keep
    // it, and OnAfterFrame asks for the page by it.
    server->pages.push_back({"Editor", {"Editor"}});
    // Taken into the page table now, or on the interface's first frame if it is still to come.
    server->ArraysConvertation();
    panel->SetActive(false);
    return screen;
}

// Creates the widgets once. Refresh uses the stored pointers without null checks, so it may run
// only after everything here has been made, which is why it is the last call.
void EditorScreen::Build(host::SceneObject* panel) {
    main = this;
    // Portrait: 1080 x 1920 reference pixels; landscape: 1920 x 1080.
    heading_ = AddText(panel, "Heading", {20, 8, 1040, 44}, {20, 8, 1880, 44}, 34);
    const char* commands[][2] = {{"Undo", "undo"}, {"Redo", "redo"}, {"Save", "save"}, {"Play", "play"},
                                 {"Measure", "measure"}, {"Fill", "fill"}};
    for (int i = 0; i < 6; ++i) {
        const std::string name = commands[i][0];
        const Box p{20.0f + 175.0f * static_cast<float>(i), 56, 165, 70};
        const Box l{1010.0f + 150.0f * static_cast<float>(i), 56, 142, 70};
        // The name is captured by value, because the loop's string is gone by the time of a click.
        auto* b = AddButton(panel, name, commands[i][1], p, l, [this, name] {
            if (name == "Undo") Undo();
            else if (name == "Redo") Redo();
            else if (name == "Save") Save();
            else if (name == "Play") PlayTest();
            else if (name == "Measure") Measure();
            else {
                // Switching the mode drops a waiting cell; otherwise a rectangle's corner could be
                // taken up after the mode it belonged to had ended.
                fillMode_ = !fillMode_;
                picked_.reset();
                Refresh();
            }
        });
        // Only these three are kept, since Refresh changes their look: undo and redo by whether a
        // step exists, fill by its mode.
        if (name == "Undo") undoButton_ = b;
        if (name == "Redo") redoButton_ = b;
        if (name == "Fill") fillButton_ = b;
    }

    host::SceneObject* boardObject = Child(panel, "Board");
    board_ = boardObject->AddBehaviour<EditorBoard>();
    Place(board_, {20, 136, 1040, 1000}, {20, 56, 970, 1004});
    board_->blocksPointer = true;
    // Points into the optional itself, so replacing the document object would mean setting this
    // again.
    board_->document = &*document;
    board_->onPress = [this](int x, int row, EditorBoard::Edge edge) {
        // A press near an edge with a wall selected puts the wall on that edge.
        if (selected_->layer == EditorLayer::WallV || selected_->layer == EditorLayer::WallH) {
            if (edge == EditorBoard::Edge::Right) Select(*FindPaletteEntry("WallRight"));
            if (edge == EditorBoard::Edge::Below) Select(*FindPaletteEntry("WallBelow"));
        }
        // Opened before the first change and closed in onRelease, so that a press and the drag
        // after it form one stroke.
        document->BeginStroke();
        Use(x, row, false);
    };
    // Fill and teleport work on pairs of cells. If drags reached Use in those modes, the first
    // cell crossed would be taken as the second pick.
    board_->onDrag = [this](int x, int row) {
        if (!fillMode_ && selected_->tool != EditorTool::Teleport) Use(x, row, false);
    };
    // In fill mode the press has already stored the first corner. Pressing at (1, 1) and releasing
    // at (4, 3) fills between them; releasing at (1, 1) again leaves the corner waiting for a
    // second press. When the press itself completed a rectangle, picked_ is empty and no second
    // fill happens.
    board_->onRelease = [this](int x, int row) {
        // A drag in fill mode fills from where it began to where it ends.
        if (fillMode_ && picked_ && !(picked_->x == x && picked_->y == row) && selected_->tool == EditorTool::Paint)
            Use(x, row, false);
        // Comes after the possible fill above, so the fill still falls inside the stroke begun by
        // the press.
        document->EndStroke();
    };

    // The palette: eleven entries a row in portrait, eight in landscape.
    const auto palette = Palette();
    // The index alone gives the position. Entry 12 is column 1, row 1 in portrait, at (114.5,
    // 1248), and column 4, row 1 in landscape, at (1454, 226). The 33 entries exactly fill three
    // portrait rows; a 34th would start a row at 1452, on top of the measure line and the apply
    // button.
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const PaletteEntry& e = palette[i];
        const float pc = static_cast<float>(i % 11), pr = static_cast<float>(i / 11);
        const float lc = static_cast<float>(i % 8), lr = static_cast<float>(i / 8);
        const Box p{20 + pc * 94.5f, 1146 + pr * 102, 90, 98};
        const Box l{1010 + lc * 111, 136 + lr * 90, 106, 86};
        // Capturing e by reference is sound because it names an entry of the static table, which
        // outlives the button.
        auto* b = AddButton(panel, std::string(e.name), std::string(e.label), p, l, [this, &e] { Select(e); }, e.sprite);
        if (e.key) {
            auto* key = Child(b->sceneObject(), "Key")->AddBehaviour<host::TextWidget>();
            key->text = std::string(1, e.key);
            key->SetPlacement({{0.06f, 0.04f}, {0.34f, 0.30f}});
            key->fontSize = 22;
            key->outline = 0;
            key->color = {1, 0.9f, 0.4f, 1};
        }
        // Keeps the entry's address beside its button, so Refresh can find the selected one by
        // comparing pointers.
        paletteButtons_.emplace_back(&e, b);
    }
    measureText_ = AddText(panel, "MeasureText", {20, 1454, 800, 42}, {1010, 592, 700, 44}, 26);
    host::TextWidget* applyLabel = nullptr;
    applyButton_ = AddButton(panel, "ApplyStars", "apply stars", {830, 1452, 230, 46}, {1720, 590, 180, 46},
                             [this] { ApplyProposedStars(); }, {}, &applyLabel);
    applyLabel->wrap = false;

    // Settings: a label, a value and two steppers each, two columns.
    const std::size_t count = std::size(settings);
    // Even indices go left and odd ones right: "Limit", index 5, lands in column 1, row 2, at
    // (550, 1600) in portrait. Twelve settings make six rows; a thirteenth would start at 1800 in
    // portrait and 942 in landscape, exactly where the titles are.
    for (std::size_t i = 0; i < count; ++i) {
        const Setting& s = settings[i];
        const float col = static_cast<float>(i % 2), row = static_cast<float>(i / 2);
        const float px = 20 + col * 530, py = 1500 + row * 50;
        const float lx = 1010 + col * 450, ly = 642 + row * 50;
        AddText(panel, std::string(s.name) + "Label", {px, py, 150, 46}, {lx, ly, 120, 44}, 30)->text = s.label;
        auto* value = AddText(panel, std::string(s.name) + "Value", {px + 150, py, 220, 46}, {lx + 120, ly, 200, 44},
                              30, 0)
        ;
        settingValues_.emplace_back(s.name, value);
        const std::string name = s.name;
        AddButton(panel, name + "Minus", "-", {px + 375, py, 70, 46}, {lx + 325, ly, 55, 44},
                  [this, name] { StepSetting(name, -1); });
        AddButton(panel, name + "Plus", "+", {px + 450, py, 70, 46}, {lx + 385, ly, 55, 44},
                  [this, name] { StepSetting(name, 1); });
    }
    // The titles: a click on one takes what is typed, up to Return or another click.
    for (int i = 0; i < 2; ++i) {
        // The same two codes are what EditTitle, HandleKeys and Refresh compare and what SetTitle
        // receives.
        const std::string language = i == 0 ? "en" : "ru";
        const float fi = static_cast<float>(i);
        titleButtons_[i] = AddButton(panel, i == 0 ? "TitleEn" : "TitleRu", "", {20 + fi * 530, 1800, 510, 46},
                                     {1010 + fi * 450, 942, 440, 44}, [this, language] { EditTitle(language); },
                                     {}, &titleLabels_[i]);
        titleLabels_[i]->wrap = false;
    }
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        faultLines_.push_back(AddText(panel, "Fault" + std::to_string(i), {20, 1848 + f * 24, 1040, 24},
                                      {1010, 990 + f * 29, 890, 29}, 24));
    }
    // The press handlers, Use and Dump dereference selected_ unchecked, so it needs a value before
    // any input arrives.
    selected_ = &Palette()[0];
    Refresh();
}

// Stores the entry's address, so the argument has to come from the palette table and not from a
// temporary copy. The waiting cell is dropped because it was picked for the previous entry; fill
// mode stays as it was.
void EditorScreen::Select(const PaletteEntry& entry) {
    selected_ = &entry;
    picked_.reset();
    Refresh();
}

// The order of the branches sets the precedence. The erase tool comes first, so it acts the same
// for both mouse buttons and ignores fill mode. The right button comes next, then teleports, which
// ignore fill mode too, and walls are switched only outside it.
void EditorScreen::Use(int x, int row, bool erase) {
    LevelDocument& d = *document;
    const PaletteEntry& e = *selected_;
    if (e.tool == EditorTool::Erase) {
        // What lies on the cell goes: a random chip is left, the cell, its generator, exit and
        // walls stay.
        d.BeginStroke();
        // The codes are asked of the document because a layer's empty code need not be 0.
        for (EditorLayer layer : {EditorLayer::Teleport, EditorLayer::Chip, EditorLayer::Jelly, EditorLayer::Block,
                                  EditorLayer::Powerup})
            d.Paint(layer, x, row, LevelDocument::EmptyCode(layer));
        // Pairs with the BeginStroke above. A board press or a right-button pass has a pair of its
        // own around this one, so strokes nest here.
        d.EndStroke();
    } else if (erase) {
        // The right button takes the selected entry's layer off the cell.
        d.Paint(e.layer, x, row, LevelDocument::EmptyCode(e.layer));
    } else if (e.tool == EditorTool::Teleport) {
        // The first press only remembers the source and changes nothing in the document; the
        // second sets the target and clears the pick for the next pair.
        if (!picked_) {
            picked_ = int2{x, row};
        } else {
            d.SetTeleport(picked_->x, picked_->y, x, row);
            picked_.reset();
        }
    } else if (fillMode_) {
        // Two corners make the rectangle.
        if (!picked_) {
            picked_ = int2{x, row};
        } else {
            // Walls come through here as well when fill mode is on, so they are laid with the
            // entry's code 1 over the rectangle rather than switched cell by cell.
            d.Fill(e.layer, picked_->x, picked_->y, x, row, e.code);
            picked_.reset();
        }
    } else if (e.layer == EditorLayer::WallV || e.layer == EditorLayer::WallH) {
        // A wall is a switch: a click on a wall takes it away.
        const bool there = d.Code(e.layer, x, row) != 0;
        d.Paint(e.layer, x, row, there ? 0 : 1);
    } else {
        d.Paint(e.layer, x, row, e.code);
    }
    Refresh();
}

// Refreshes even when there was nothing to undo; the result tells the caller whether a step was
// taken back.
bool EditorScreen::Undo() {
    const bool done = document->Undo();
    Refresh();
    return done;
}

bool EditorScreen::Redo() {
    const bool done = document->Redo();
    Refresh();
    return done;
}

// The outcome goes into status, which Refresh lists ahead of the faults: the path on success, the
// document's error text on failure.
bool EditorScreen::Save() {
    std::string error;
    const bool done = document->Save(error);
    status = done ? "saved " + document->Path().string() : error;
    Refresh();
    return done;
}

// Returns false without starting when the level has faults, a panel is still moving or the text
// does not parse. Only the first of these leaves a message.
bool EditorScreen::PlayTest() {
    if (document->HasFaults()) {
        status = "a level with faults cannot be played: mend them first";
        Refresh();
        return false;
    }
    // The board's page comes in only once no panel is moving.
    if (CPanel::uiAnimation > 0) return false;
    // The level is read from the document's current text, so unsaved edits are played too.
    LevelFileResult level = ParseLevelText(document->Text(), document->FileName());
    if (!level.Ok()) return false;
    // Calling EditTitle with the open language closes it and ends its stroke. HandleKeys does not
    // run during a play-test, so an open title could not be finished by Return until the editor
    // came back.
    if (!titleEditing_.empty()) EditTitle(titleEditing_);
    // Must be set before StartCurrentLevel, which receives no level as an argument.
    LevelProfile::main = level.profile;
    playTesting_ = true;
    status.clear();
    StartCurrentLevel();
    return true;
}

// Starts a measure of the document's current text and returns true once it is under way; OnFrame
// then follows it. A refusal by Start is shown through status.
bool EditorScreen::Measure() {
    if (document->HasFaults()) {
        status = "a level with faults cannot be measured: mend them first";
        Refresh();
        return false;
    }
    std::string error;
    const LevelProfile& p = document->Profile();
    if (!measure_->Start(document->Text(), assets, 96, p.target == FieldTarget::Score, p.firstStarScore, error)) {
        status = error;
        Refresh();
        return false;
    }
    // With measureBlocks set, the first poll is made here instead of waiting for the next OnFrame,
    // so the Refresh below already shows what it brought.
    if (measureBlocks) measure_->Poll(true);
    Refresh();
    return true;
}

// Needs a finished measure and returns false without one. The three scores are set in one call
// rather than star by star.
bool EditorScreen::ApplyProposedStars() {
    if (!measure_->result) return false;
    const LevelMeasure::Result& r = *measure_->result;
    const bool done = document->SetStarScores(r.first, r.second, r.third);
    Refresh();
    return done;
}

// Gives the middle of a cell on screen, or none when the page is hidden or the cell lies outside
// the level. A cell rectangle at (100, 200) of size 60 by 60 gives (130, 230).
std::optional<Vector2> EditorScreen::CellPoint(int x, int row) const {
    if (!board_ || !panel_ || !panel_->activeInTree()) return std::nullopt;
    const LevelProfile& p = document->Profile();
    if (x < 0 || row < 0 || x >= p.width || row >= p.height) return std::nullopt;
    // Lays the widgets out first, so that the rectangle read next reflects the current placements.
    if (auto* canvas = UIServer::main ? UIServer::main->GetBehaviour<host::WidgetCanvas>() : nullptr) canvas->Layout();
    const ScreenRect c = board_->CellRect(x, row);
    return Vector2{c.x + c.w / 2, c.y + c.h / 2};
}

// Direction is -1 or 1 from the stepper buttons. Size and colour count go to the document without
// a range check here, while the other numbers get a lower limit first.
void EditorScreen::StepSetting(const std::string& name, int direction) {
    LevelDocument& d = *document;
    const LevelProfile& p = d.Profile();
    const int step = direction;
    // Stars move by 10 and stop at 10: stepping 15 down gives 5, which is raised to 10.
    auto starStep = [&](int v) { return std::max(10, v + 10 * step); };
    // In this chain Target and ColourTarget wrap around. Adding 5 or 6 before the remainder keeps
    // it from going negative: target 0 stepped down is (0 + 5 - 1) % 5 = 4. The 5 has to match the
    // number of targets. ColourTarget only chooses which colour's count is shown and stepped, so
    // it leaves the document unchanged.
    if (name == "Width") d.Resize(p.width + step, p.height);
    else if (name == "Height") d.Resize(p.width, p.height + step);
    else if (name == "Colours") d.SetChipCount(p.chipCount + step);
    else if (name == "Target") d.SetTarget(static_cast<FieldTarget>((static_cast<int>(p.target) + 5 + step) % 5));
    else if (name == "Limit") d.SetLimitation(p.limitation == Limitation::Moves ? Limitation::Time : Limitation::Moves);
    else if (name == "LimitCount") {
        // Moves step by 1 down to 1, time by 5 down to 5, so a duration of 7 stepped down becomes
        // 5.
        if (p.limitation == Limitation::Moves) d.SetMoveCount(std::max(1, p.moveCount + step));
        else d.SetDuration(std::max(5, p.duraction + 5 * step));
    } else if (name == "Star1") d.SetStarScores(starStep(p.firstStarScore), p.secondStarScore, p.thirdStarScore);
    else if (name == "Star2") d.SetStarScores(p.firstStarScore, starStep(p.secondStarScore), p.thirdStarScore);
    else if (name == "Star3") d.SetStarScores(p.firstStarScore, p.secondStarScore, starStep(p.thirdStarScore));
    else if (name == "ColourTarget") colourTarget_ = (colourTarget_ + 6 + step) % 6;
    else if (name == "TargetCount") {
        // Only the colour and sugar targets have a count to step. For the others the press does
        // nothing, and Refresh shows "-".
        if (p.target == FieldTarget::Color) {
            const int n = p.countOfEachTargetCount[static_cast<std::size_t>(colourTarget_)];
            d.SetColorTarget(colourTarget_, std::max(0, n + step));
        } else if (p.target == FieldTarget::SugarDrop) {
            d.SetSugarDropCount(std::max(0, p.targetSugarDropsCount + step));
        }
    } else if (name == "Stones") {
        // Works in whole percent, rounded because a float seldom holds a hundredth exactly: 0.25
        // becomes 25, then 26, and is stored as 0.26.
        const int percent = static_cast<int>(std::lround(p.stonePortion * 100)) + step;
        d.SetStonePortion(static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f);
    }
    Refresh();
}

// Rewrites every changing widget from the document and the screen's state, so callers change those
// first and call this afterwards. It edits nothing in the document and can be repeated freely.
void EditorScreen::Refresh() {
    if (!document) return;
    const LevelDocument& d = *document;
    const LevelProfile& p = d.Profile();
    const std::string file = d.Path().empty() ? std::string("new level") : d.Path().filename().string();
    heading_->text = "Editor: " + file + (d.Modified() ? " *" : "") + "   " + p.titleEn + " / " + p.titleRu;
    for (auto& [entry, button] : paletteButtons_) button->art = entry == selected_ ? "button_orange" : "button_blue";
    fillButton_->art = fillMode_ ? "button_orange" : "button_blue";
    undoButton_->interactable = d.CanUndo();
    redoButton_->interactable = d.CanRedo();
    // Indexed by colourTarget_, 0 to 5, the same index as countOfEachTargetCount. Chip codes for
    // these colours are one higher, red being 1.
    static const char* colourNames[] = {"red", "green", "blue", "yellow", "purple", "orange"};
    for (auto& [name, text] : settingValues_) {
        std::string v;
        if (name == "Width") v = std::to_string(p.width);
        else if (name == "Height") v = std::to_string(p.height);
        else if (name == "Colours") v = std::to_string(p.chipCount);
        else if (name == "Target") v = std::string(FieldTargetName(p.target));
        else if (name == "Limit") v = std::string(LimitationName(p.limitation));
        else if (name == "LimitCount")
            v = p.limitation == Limitation::Moves ? std::to_string(p.moveCount) + " moves"
                                                  : std::to_string(p.duraction) + " s";
        else if (name == "Star1") v = std::to_string(p.firstStarScore);
        else if (name == "Star2") v = std::to_string(p.secondStarScore);
        else if (name == "Star3") v = std::to_string(p.thirdStarScore);
        else if (name == "ColourTarget")
            v = colourNames[colourTarget_];
        else if (name == "TargetCount") {
            if (p.target == FieldTarget::Color)
                v = std::string(colourNames[colourTarget_]) + " " +
                    std::to_string(p.countOfEachTargetCount[static_cast<std::size_t>(colourTarget_)]);
            else if (p.target == FieldTarget::SugarDrop) v = std::to_string(p.targetSugarDropsCount) + " sugar";
            else v = "-";
        } else if (name == "Stones") v = std::to_string(static_cast<int>(std::lround(p.stonePortion * 100)));
        text->text = v;
    }
    for (int i = 0; i < 2; ++i) {
        const std::string& title = i == 0 ? p.titleEn : p.titleRu;
        // An empty titleEditing_ matches neither language, so no title shows the "|" mark or the
        // orange button.
        const bool editing = titleEditing_ == (i == 0 ? "en" : "ru");
        titleLabels_[i]->text = std::string(i == 0 ? "title en: " : "title ru: ") + title + (editing ? "|" : "");
        titleButtons_[i]->art = editing ? "button_orange" : "button_blue";
    }
    // The check's findings: marked on their cells and listed in words.
    board_->faultCells.clear();
    board_->warningCells.clear();
    // Faults count rows and columns from 1, with 0 for no place, while the board counts from 0:
    // column 3, row 2 marks cell {2, 1}. Faults without both numbers appear only in the list
    // below.
    for (const LevelFault& f : d.Faults())
        if (f.row > 0 && f.column > 0) board_->faultCells.push_back({f.column - 1, f.row - 1});
    for (const LevelFault& w : d.Warnings())
        if (w.row > 0 && w.column > 0) board_->warningCells.push_back({w.column - 1, w.row - 1});
    board_->picked = picked_;
    // Status comes first, then faults, then warnings, so with only three lines on the panel the
    // warnings are the first to be cut.
    std::vector<std::string> lines;
    if (!status.empty()) lines.push_back(status);
    // A column without a row is a place in a list, hence "item".
    auto where = [](const LevelFault& f) {
        std::string s = f.field.empty() ? "" : f.field;
        if (f.row > 0 && f.column > 0) s += " at column " + std::to_string(f.column) + ", row " + std::to_string(f.row);
        else if (f.column > 0) s += " item " + std::to_string(f.column);
        return s;
    };
    for (const LevelFault& f : d.Faults()) lines.push_back("fault: " + where(f) + ": " + f.message);
    for (const LevelFault& w : d.Warnings()) lines.push_back("warning: " + where(w) + ": " + w.message);
    if (lines.empty()) lines.push_back("no faults: the level can be played and saved");
    for (std::size_t i = 0; i < faultLines_.size(); ++i) {
        faultLines_[i]->text = i < lines.size() ? lines[i] : "";
        // The red tint is chosen by the line's opening word, so changing the "fault: " prefix
        // above would lose it.
        faultLines_[i]->color = i < lines.size() && lines[i].starts_with("fault") ? host::Color{1, 0.55f, 0.55f, 1}
                                                                                 : host::Color{1, 1, 1, 1};
    }
    // The last line gives way to the summary, and the finding it held has to be counted too. Five
    // findings on three lines show two and "... and 3 more": 5 - 3 + 1.
    if (faultLines_.size() < lines.size())
        faultLines_.back()->text = "... and " + std::to_string(lines.size() - faultLines_.size() + 1) + " more";
    if (measure_->Running()) {
        // The bar is 20 characters long: progress 0.5 draws ten '#' and ten '.'. Progress has to
        // stay within 0 to 1, because the count of dots is an unsigned subtraction.
        measureText_->text = "measuring: " + Percent(measure_->Progress()) + " [" +
                             std::string(static_cast<std::size_t>(measure_->Progress() * 20), '#') +
                             std::string(20 - static_cast<std::size_t>(measure_->Progress() * 20), '.') + "]";
    } else if (measure_->result) {
        // A result must hold at least one score, since front() and back() are read below.
        const LevelMeasure::Result& r = *measure_->result;
        measureText_->text = "wins " + Percent(r.winRate) + " (" + Percent(r.winLow) + "-" + Percent(r.winHigh) +
                             ") of " + std::to_string(r.plays) + "; stars 0/1/2/3: " + Percent(r.starShares[0]) + " " +
                             Percent(r.starShares[1]) + " " + Percent(r.starShares[2]) + " " +
                             Percent(r.starShares[3]) + "; scores " + std::to_string(r.scores.front()) + ".." +
                             std::to_string(r.scores.back()) + "; stars " + std::to_string(r.first) + " " +
                             std::to_string(r.second) + " " + std::to_string(r.third);
    } else {
        measureText_->text = measure_->error.empty() ? "measure: not yet" : "measure failed: " + measure_->error;
    }
    applyButton_->interactable = measure_->result.has_value();
}

// Works as a switch: the language already open closes, the other one takes over, and an empty
// titleEditing_ means no title is being typed.
void EditorScreen::EditTitle(const std::string& language) {
    // Tests the old value, so this has to run before the assignment below. Going from "en" to "ru"
    // ends the first stroke and then begins a second, giving each title its own.
    if (!titleEditing_.empty()) document->EndStroke();
    titleEditing_ = titleEditing_ == language ? std::string() : language;
    if (!titleEditing_.empty()) document->BeginStroke();
    Refresh();
}

// While a title is open it takes the whole keyboard and returns early, so typing an "s" does not
// select the stone. The right button is not read during that time either.
void EditorScreen::HandleKeys() {
    LevelDocument& d = *document;
    if (!titleEditing_.empty()) {
        const LevelProfile& p = d.Profile();
        std::string title = titleEditing_ == "en" ? p.titleEn : p.titleRu;
        // Typed text is added before the key presses are handled, so a backspace in the same frame
        // removes from the end of the new text.
        title += host::Input::TypedText();
        for (const host::KeyPress& k : host::Input::KeyPresses()) {
            if (k.key == '\b') {
                // Back over one whole UTF-8 character.
                while (!title.empty() && (static_cast<unsigned char>(title.back()) & 0xC0) == 0x80) title.pop_back();
                // The loop above took off the continuation bytes, and this takes the leading one:
                // for the two bytes C3 A9, A9 goes in the loop and C3 here. An ASCII character has
                // only this step.
                if (!title.empty()) title.pop_back();
            } else if (k.key == '\r') {
                EditTitle(titleEditing_);
                return;
            }
        }
        // Runs every frame while a title is open, so the widgets are rewritten only when SetTitle
        // reports true.
        if (d.SetTitle(titleEditing_, title)) Refresh();
        return;
    }
    for (const host::KeyPress& k : host::Input::KeyPresses()) {
        // Keys held with control end here, known or not; otherwise control and "s" would save and
        // also select the stone, whose shortcut is "s".
        if (k.control) {
            if (k.key == 'z') Undo();
            else if (k.key == 'y') Redo();
            else if (k.key == 's') Save();
            continue;
        }
        // "f", "p" and "m" are tested before the palette, so an entry given one of these as its
        // shortcut could not be reached by key.
        if (k.key == 'f') {
            fillMode_ = !fillMode_;
            picked_.reset();
            Refresh();
        } else if (k.key == 'p') {
            PlayTest();
            // Leaves the remaining keys and the right button alone, as the play-test may just have
            // begun.
            return;
        } else if (k.key == 'm') {
            Measure();
        } else {
            // Key 0 marks an entry without a shortcut. The loop does not stop at a match, so
            // shortcuts have to be unique or the later entry wins.
            for (const PaletteEntry& e : Palette())
                if (e.key != 0 && e.key == k.key) Select(e);
        }
    }
    // The right button erases the cells it passes over, as one step.
    const bool erasing = host::Input::GetSecondaryButton();
    if (erasing && board_) {
        // secondaryHeld_ holds the button's state from the last frame, so the stroke begins on the
        // first frame of a hold and ends on the first frame after it. Moving off the board in
        // between changes no cell but leaves the stroke open.
        if (!secondaryHeld_) d.BeginStroke();
        if (const auto cell = board_->CellAt(host::Input::pointerPosition())) Use(cell->x, cell->y, true);
    } else if (secondaryHeld_) {
        d.EndStroke();
    }
    secondaryHeld_ = erasing;
}

// Keys count only while the panel is visible and no play-test is on. A measure is polled
// regardless of the page, and the Refresh after each poll also shows the final result on the frame
// it arrives.
void EditorScreen::OnFrame() {
    if (panel_ && panel_->activeInTree() && !playTesting_) HandleKeys();
    if (measure_->Running()) {
        measure_->Poll(measureBlocks);
        Refresh();
    }
    // Back from a play-test once the level is left (quit, or a result page's way out).
    if (playTesting_ && UIServer::main) {
        // Pages on which a play-test counts as still going. "Editor" is among them because
        // playTesting_ is set while the editor's page may still be current; without it the test
        // could end on the next frame.
        static const char* playing[] = {"Field", "Pause", "NoMoreMoves", "YouWin", "YouLose", "LastYouWin", "Editor"};
        const std::string& page = UIServer::main->currentPage;
        if (std::none_of(std::begin(playing), std::end(playing), [&](const char* n) { return page == n; })) {
            playTesting_ = false;
            // Only a request: OnAfterFrame changes the page.
            showPending = true;
        }
    }
}

void EditorScreen::OnAfterFrame() {
    // Asked again every frame: the interface refuses page changes while a panel's clip runs.
    if (showPending && UIServer::main) {
        UIServer::main->ShowPage("Editor");
        // The request is dropped only when the page has really changed, so a refused ShowPage is
        // tried again next frame.
        showPending = UIServer::main->currentPage != "Editor";
    }
}

// Cancels the measure along with the screen. Build of a newer screen may already have taken main,
// so it is cleared only if it still points here.
void EditorScreen::OnDestroyed() {
    measure_->Cancel();
    if (main == this) main = nullptr;
}

// Gives the editor's state as JSON without changing it. The level's text is parsed first, so that
// it sits in the result as an object and not as one long string.
nlohmann::json EditorScreen::Dump() const {
    nlohmann::json j;
    const LevelDocument& d = *document;
    nlohmann::json level;
    host::JsonProblem problem;
    host::ParseJsonText(d.Text(), level, problem);
    j["file"] = d.Path().string();
    j["level"] = level;
    auto list = [](const std::vector<LevelFault>& faults) {
        nlohmann::json out = nlohmann::json::array();
        // Rows and columns keep the document's counting from 1, unlike the cells handed to the
        // board.
        for (const LevelFault& f : faults)
            out.push_back({{"field", f.field}, {"row", f.row}, {"column", f.column}, {"message", f.message}});
        return out;
    };
    j["faults"] = list(d.Faults());
    j["warnings"] = list(d.Warnings());
    j["selected"] = std::string(selected_->name);
    j["fill"] = fillMode_;
    j["undo"] = d.UndoDepth();
    j["canRedo"] = d.CanRedo();
    j["modified"] = d.Modified();
    j["status"] = status;
    if (measure_->result) {
        const LevelMeasure::Result& r = *measure_->result;
        j["measure"] = {{"plays", r.plays},         {"wins", r.wins},
                        {"winRate", r.winRate},     {"winRateLow", r.winLow},
                        {"winRateHigh", r.winHigh}, {"starShares", r.starShares},
                        {"scores", r.scores},       {"proposedStars", {r.first, r.second, r.third}}};
    } else {
        // "measure" has three forms: the full object once there is a result, only the progress
        // while one is running, and null otherwise, which includes a failed measure.
        j["measure"] = measure_->Running() ? nlohmann::json{{"progress", measure_->Progress()}} : nlohmann::json(nullptr);
    }
    return j;
}
