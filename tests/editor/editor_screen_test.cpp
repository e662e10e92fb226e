/*
 * Runs the editor screen inside the game's UI at several screen sizes and works it with keys,
 * typed text and pointer drags. Input is fed to the host and a frame is stepped so that the screen
 * can take it up; the result is then read from the level document. Layout checks use the canvas's
 * click targets, and board cells are reached through points the screen itself supplies. Undo depth
 * is checked as well as cell codes, because a whole drag has to count as a single step.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "../support/ui_fixture.h"
#include "editor/editor_screen.h"
#include "host/ui/widget_canvas.h"

namespace {

class EditorScreenTest : public ui_test::GameUiFixture {
protected:
    // Builds the UI at the given size before installing the editor on a new document, then waits
    // until its page is up, so callers can send input at once.
    EditorScreen* Open(int width, int height, int columns = 8, int rows = 8) {
        Build(width, height);
        EditorScreen* screen = EditorScreen::Install(LevelDocument::New(columns, rows), CHIPFALL_SOURCE_DATA_DIR);
        screen->showPending = true;
        EXPECT_TRUE(WaitPage("Editor"));
        return screen;
    }
    // Feeds one key press and steps a frame, so each key is handled before the next one arrives.
    void Key(char key, bool control = false) {
        host::Input::FeedKeyPress({key, control});
        driver.Step();
    }
};

struct ScreenSize {
    int width, height;
};

class EditorLayoutTest : public EditorScreenTest, public ::testing::WithParamInterface<ScreenSize> {};

// Every palette entry and every setting's steppers can be clicked, inside the screen, on
// phones held either way.
TEST_P(EditorLayoutTest, EveryEntryAndSettingLiesOnTheScreenWithoutOverlap) {
    Open(GetParam().width, GetParam().height, 12, 12);
    auto* canvas = UIServer::main->GetBehaviour<host::WidgetCanvas>();
    const auto targets = canvas->ClickTargets();
    for (const PaletteEntry& e : Palette())
        EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [&](const auto& t) { return t.name == e.name; }))
            << e.name;
    for (const char* name : {"Save", "Play", "Measure", "WidthPlus", "Star3Minus", "TitleEn", "TitleRu"})
        EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [&](const auto& t) { return t.name == name; }))
            << name;
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const host::ScreenRect& a = targets[i].rect;
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= w + 0.5f && a.y + a.h <= h + 0.5f) << targets[i].name;
        // Starting at i + 1 compares each pair once and never a target with itself.
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            const host::ScreenRect& b = targets[j].rect;
            // Two rectangles overlap when their spans cross on both axes. Half a pixel is
            // forgiven: if one ends at 100 and the next starts at 99.6, then 99.6 < 99.5 is false
            // and they count as apart.
            const bool overlap = a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f &&
                                 b.y < a.y + a.h - 0.5f;
            EXPECT_FALSE(overlap) << targets[i].name << " and " << targets[j].name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, EditorLayoutTest,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}, ScreenSize{540, 960}));

TEST_F(EditorScreenTest, ShortcutsPickEntriesUndoRedoAndTypeTitles) {
    EditorScreen* screen = Open(1080, 1920);
    Key('3');
    EXPECT_EQ(screen->Selected().name, "Blue");
    const auto cell = screen->CellPoint(2, 2);
    ASSERT_TRUE(cell);
    host::Input::SetPointer(cell->x, cell->y, true);
    driver.Step();
    host::Input::SetPointer(cell->x, cell->y, false);
    driver.Step();
    EXPECT_EQ(screen->document->Code(EditorLayer::Chip, 2, 2), 3);
    Key('z', true);
    // Undo takes the cell back to 0, the code of a cell without a chosen chip.
    EXPECT_EQ(screen->document->Code(EditorLayer::Chip, 2, 2), 0);
    Key('y', true);
    EXPECT_EQ(screen->document->Code(EditorLayer::Chip, 2, 2), 3);

    // The right button takes the chosen layer off the cells it passes over, as one step.
    const std::size_t depth = screen->document->UndoDepth();
    // Painted straight into the document, which adds one undo step. The right-button drag over
    // both cells adds one more, hence depth + 2 below.
    screen->document->Paint(EditorLayer::Chip, 3, 2, 3);
    // Moves the pointer without pressing the main button, which would paint instead of erase.
    host::Input::SetPointerPosition(cell->x, cell->y);
    host::Input::SetSecondaryButton(true);
    driver.Step();
    const auto next = screen->CellPoint(3, 2);
    host::Input::SetPointerPosition(next->x, next->y);
    driver.Step();
    host::Input::SetSecondaryButton(false);
    driver.Step();
    EXPECT_EQ(screen->document->Code(EditorLayer::Chip, 2, 2), 0);
    EXPECT_EQ(screen->document->Code(EditorLayer::Chip, 3, 2), 0);
    EXPECT_EQ(screen->document->UndoDepth(), depth + 2);

    ASSERT_TRUE(Press("TitleRu"));
    host::Input::FeedText("Лугх");
    driver.Step();
    // Backspace has to remove a whole letter: a Cyrillic one takes two bytes in UTF-8, so dropping
    // a single byte would leave broken text.
    Key('\b');
    Key('\r');
    EXPECT_EQ(screen->document->Profile().titleRu, "Луг");
    EXPECT_EQ(screen->Selected().name, "Blue") << "typed letters are the title's, not shortcuts";
}

// In fill mode a drag from one cell to another fills the rectangle between them as one step.
TEST_F(EditorScreenTest, AFillDragFillsTheRectangleItSpans) {
    EditorScreen* screen = Open(1080, 1920);
    ASSERT_TRUE(Press("Jelly2"));
    ASSERT_TRUE(Press("Fill"));
    const auto from = screen->CellPoint(1, 1), to = screen->CellPoint(3, 2);
    host::Input::SetPointer(from->x, from->y, true);
    driver.Step();
    // The pointer is still down as it moves, so this frame extends the drag and the next one ends
    // it.
    host::Input::SetPointer(to->x, to->y, true);
    driver.Step();
    host::Input::SetPointer(to->x, to->y, false);
    driver.Step();
    // Covers columns 0 to 4 and rows 0 to 3, one cell beyond the 3 by 2 rectangle on each side, so
    // a fill that spills over is caught as well as one that falls short.
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(screen->document->Code(EditorLayer::Jelly, x, row), x >= 1 && x <= 3 && row >= 1 && row <= 2 ? 2 : 0)
                << x << ", " << row;
    // The document starts with no history, so choosing the entry and the fill mode must not have
    // added steps.
    EXPECT_EQ(screen->document->UndoDepth(), 1u);
}

}  // namespace
