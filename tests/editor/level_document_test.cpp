/*
 * Puts LevelDocument, the editor's view of one level, through its whole life: opened or made new,
 * edited, undone, checked for faults and saved. Edits go in through calls such as Paint and
 * Resize, and the tests read the outcome back from Text, Profile, Code and Faults. Written text is
 * parsed again with ParseLevelText or LoadLevelFile, so the editor and the level reader are held
 * to the same format. The save tests share a fixture that leaves one good level on disk before the
 * test body runs.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/level_file.h"
#include "editor/level_document.h"
#include "../support/temp_dir.h"

namespace {

// Reads in binary mode so that line endings reach the comparison untouched. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when a test opens it.
    std::ofstream(path, std::ios::binary) << text;
}

// Faults count rows and columns from 1, while the editing calls take x and y from 0. A fault on
// cell x = 2, y = 1 is therefore looked up as row 2, column 3. Row 0, column 0 stands for a fault
// that belongs to no single cell.
bool HasFaultAt(const LevelDocument& d, const std::string& field, int row, int column) {
    return std::any_of(d.Faults().begin(), d.Faults().end(), [&](const LevelFault& f) {
        return f.field == field && f.row == row && f.column == column;
    });
}

// A level file opened and written back unchanged is the same, byte for byte.
TEST(LevelDocumentTest, EveryShippedLevelIsWrittenBackByteForByte) {
    const std::filesystem::path dir = std::filesystem::path(CHIPFALL_SOURCE_DATA_DIR) / "levels";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Other files may lie in the directory; a name that gives no level number is passed over.
        if (!LevelNumberFromFileName(entry.path().filename().string())) continue;
        std::string error;
        const auto document = LevelDocument::Open(entry.path(), error);
        ASSERT_TRUE(document) << error;
        EXPECT_EQ(document->Text(), ReadAll(entry.path())) << entry.path();
        EXPECT_FALSE(document->Modified());
        ++count;
    }
    // Without this the test would pass on an empty directory, having compared nothing.
    EXPECT_GT(count, 0);
}

// Files in other hands keep their own field order, a one-string title and their notes.
TEST(LevelDocumentTest, AFileKeepsItsOrderTitleFormAndNotes) {
    TempDir dir;
    // The layout is deliberately unlike a uniform one: a field the game has no use for, the title
    // as a plain string, and closing brackets on the last row's line. Text() can match it only if
    // the document holds on to the file's own form.
    const std::string text =
        "{\n  \"comment\": \"by hand\",\n  \"title\": \"Same\",\n  \"width\": 3,\n  \"height\": 2,\n"
        "  \"limitation\": \"Time\",\n  \"duraction\": 40,\n  \"chipCount\": 4,\n  \"target\": \"Score\",\n"
        "  \"firstStarScore\": 10,\n  \"secondStarScore\": 20,\n  \"thirdStarScore\": 30,\n"
        "  \"stonePortion\": 0.03,\n  \"cells\": {\n    \"jelly\": [\n      \"0 1 0\",\n      \"0 0 0\"],\n"
        "    \"chip\": [\n      \"1 2 3\",\n      \"0 0 9\"]\n  }\n}\n";
    const auto path = dir.path() / "005.json";
    WriteAll(path, text);
    std::string error;
    auto document = LevelDocument::Open(path, error);
    ASSERT_TRUE(document) << error;
    EXPECT_EQ(document->Text(), text);
    // A new grid goes after the file's own; a Moves level gains its moves, the seconds stay.
    ASSERT_TRUE(document->Paint(EditorLayer::Block, 0, 0, 2));
    ASSERT_TRUE(document->SetLimitation(Limitation::Moves));
    const std::string changed = document->Text();
    // The file has no moveCount, so switching to Moves has to supply one, and 30 is the value that
    // appears. The old duraction of 40 must remain beside it.
    EXPECT_NE(changed.find("\n  \"moveCount\": 30,\n"), std::string::npos) << changed;
    EXPECT_NE(changed.find("\n  \"duraction\": 40,\n"), std::string::npos) << changed;
    // The patched text must still be a level the reader accepts, not merely contain the right
    // pieces.
    EXPECT_TRUE(ParseLevelText(changed, "005.json").Ok());
    EXPECT_LT(changed.find("\"chip\": ["), changed.find("\"block\": ["));
    EXPECT_NE(changed.find("\"comment\": \"by hand\""), std::string::npos);
}

// Builds a level by edits alone and compares the parsed result with what was painted, so a layer
// that is written wrongly or left out shows up as a difference in the profile.
TEST(LevelDocumentTest, ANewLevelWritesWhatItNeedsAndReadsBackTheSame) {
    LevelDocument document = LevelDocument::New(8, 8);
    ASSERT_TRUE(document.SetTitle("en", "Test"));
    ASSERT_TRUE(document.SetTitle("ru", "Тест"));
    // Code 0 on the Slot layer takes the cell off the board; the profile read back has no slot
    // there.
    ASSERT_TRUE(document.Paint(EditorLayer::Slot, 0, 7, 0));
    ASSERT_TRUE(document.Paint(EditorLayer::WallV, 3, 3, 1));
    ASSERT_TRUE(document.SetTeleport(2, 2, 5, 6));
    ASSERT_TRUE(document.Fill(EditorLayer::Jelly, 2, 3, 4, 4, 2));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // fault list.
    EXPECT_FALSE(document.HasFaults()) << FormatLevelFault(document.Faults().front());
    const LevelFileResult back = ParseLevelText(document.Text(), "new.json");
    ASSERT_TRUE(back.Ok());
    // A teleport is stored as 1 + x + 12 * y of its target, which leaves 0 free for "no teleport".
    // The target (5, 6) gives 1 + 5 + 72 = 78.
    EXPECT_EQ(back.profile->teleport[LevelProfile::Index(2, 2)], 1 + 5 + 12 * 6);
    EXPECT_EQ(back.profile->jelly[LevelProfile::Index(4, 4)], 2);
    EXPECT_FALSE(back.profile->slot[LevelProfile::Index(0, 7)]);
    EXPECT_EQ(back.profile->titleRu, "Тест");
}

// Each change is one step back and one forward; a drag of the brush is one step as a whole.
TEST(LevelDocumentTest, UndoAndRedoStepThroughEveryChange) {
    LevelDocument document = LevelDocument::New(6, 6);
    const LevelProfile start = document.Profile();
    document.Paint(EditorLayer::Chip, 1, 1, 3);
    const LevelProfile afterPaint = document.Profile();
    // The six Paint calls up to EndStroke are folded into one undo step. With the single Paint
    // before and the Resize after, that makes the depth of 3 checked below.
    document.BeginStroke();
    for (int x = 0; x < 6; ++x) document.Paint(EditorLayer::Block, x, 4, 1);
    document.EndStroke();
    document.Resize(4, 4);
    EXPECT_EQ(document.UndoDepth(), 3u);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Profile().width, 6);
    // The first undo took back the resize; this one takes back the whole stroke, which leaves just
    // the painted chip.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Profile(), afterPaint);
    ASSERT_TRUE(document.Redo());
    // Cell (5, 4) was the last one the stroke touched, so finding it shows that redo restores the
    // stroke to its end.
    EXPECT_EQ(document.Code(EditorLayer::Block, 5, 4), 1);
    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Profile(), start);
    EXPECT_FALSE(document.Undo());
    // Being back at the starting state counts as unmodified, even though edits were made on the
    // way.
    EXPECT_FALSE(document.Modified());

    // A new change after undoing drops what could have been redone.
    document.Paint(EditorLayer::Jelly, 0, 0, 1);
    EXPECT_FALSE(document.CanRedo());
}

// Covers both kinds of call that must leave the history alone: one that sets the value already
// there and ones refused as out of range. Both return false, and an undo step for either would
// make the user's next undo appear to do nothing.
TEST(LevelDocumentTest, AChangeThatChangesNothingIsNoStep) {
    LevelDocument document = LevelDocument::New(5, 5);
    EXPECT_FALSE(document.Paint(EditorLayer::Chip, 0, 0, 0));
    EXPECT_FALSE(document.Paint(EditorLayer::Chip, 7, 0, 2)) << "off the board";
    EXPECT_FALSE(document.Paint(EditorLayer::Chip, 0, 0, 7)) << "no such chip code";
    EXPECT_FALSE(document.Paint(EditorLayer::Jelly, 0, 0, maxJellyLevel + 1));
    EXPECT_FALSE(document.SetChipCount(7));
    // Teleport codes count 12 cells to a row, so a board 13 wide would not fit that numbering.
    EXPECT_FALSE(document.Resize(13, 5));
    EXPECT_FALSE(document.CanUndo());
}

TEST(LevelDocumentTest, ResizingKeepsWhatFitsAndClearsWhatLeadsPastTheEdge) {
    LevelDocument document = LevelDocument::New(8, 8);
    document.Paint(EditorLayer::Block, 1, 1, 3);
    document.Paint(EditorLayer::Block, 6, 6, 2);
    // The target (7, 7) lies outside the coming 4 by 4 board, while the next teleport's target (2,
    // 3) lies inside it. One must be cleared and the other kept, though both start from cells that
    // stay.
    document.SetTeleport(0, 2, 7, 7);
    document.SetTeleport(1, 2, 2, 3);
    // On a board 4 wide, column 3 is the last, so a vertical wall there would stand on the edge
    // with no cell behind it. The horizontal wall in row 3 is the same case at the bottom.
    document.Paint(EditorLayer::WallV, 3, 0, 1);
    document.Paint(EditorLayer::WallH, 0, 3, 1);
    ASSERT_TRUE(document.Resize(4, 4));
    EXPECT_EQ(document.Code(EditorLayer::Block, 1, 1), 3);
    EXPECT_EQ(document.Code(EditorLayer::Teleport, 0, 2), 0) << "its target is cut off";
    EXPECT_EQ(document.Code(EditorLayer::Teleport, 1, 2), 1 + 2 + 12 * 3);
    EXPECT_EQ(document.Code(EditorLayer::WallV, 3, 0), 0) << "a wall on the new right edge";
    EXPECT_EQ(document.Code(EditorLayer::WallH, 0, 3), 0) << "a wall on the new bottom edge";
    // Growing back is a new edit, not an undo, so the block cut from (6, 6) must not reappear.
    ASSERT_TRUE(document.Resize(8, 8));
    EXPECT_EQ(document.Code(EditorLayer::Block, 6, 6), 0) << "what was cut off comes back empty";
    EXPECT_TRUE(document.Warnings().empty());
}

// The check runs after every change and points at the cell of each fault.
TEST(LevelDocumentTest, TheCheckMarksFaultsOnTheirCellsAndClearsThemWhenMended) {
    LevelDocument document = LevelDocument::New(8, 8);
    EXPECT_FALSE(document.HasFaults());
    document.Paint(EditorLayer::Slot, 2, 1, 0);
    document.Paint(EditorLayer::Jelly, 2, 1, 1);
    EXPECT_TRUE(HasFaultAt(document, "cells.jelly", 2, 3));
    // The fault is reported on the cell the teleport starts from, (5, 5), and not on the missing
    // target (2, 1).
    document.SetTeleport(5, 5, 2, 1);
    EXPECT_TRUE(HasFaultAt(document, "cells.teleport", 6, 6));
    // Putting the slot back mends two faults at once: the jelly has a cell again and so has the
    // teleport's target.
    document.Paint(EditorLayer::Slot, 2, 1, 1);
    EXPECT_FALSE(document.HasFaults());
    // A Block target on a level without blocks is a fault of the level as a whole, hence row 0 and
    // column 0. One painted block clears it.
    document.SetTarget(FieldTarget::Block);
    EXPECT_TRUE(HasFaultAt(document, "cells.block", 0, 0));
    document.Paint(EditorLayer::Block, 0, 7, 1);
    EXPECT_FALSE(document.HasFaults());
}

// Gives its tests a directory of their own holding a valid 001.json. dir must be declared before
// good, because members are initialised in that order and good is built from dir's path.
class LevelDocumentSaveTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path good = dir.path() / "001.json";
    void SetUp() override {
        LevelDocument document = LevelDocument::New(6, 6);
        std::string error;
        // A new document has no file behind it, so the path has to be passed.
        ASSERT_TRUE(document.Save(error, good)) << error;
    }
};

TEST_F(LevelDocumentSaveTest, SavedLevelsPassTheCheckAndLeaveNoTemporaryFile) {
    std::string error;
    auto document = LevelDocument::Open(good, error);
    ASSERT_TRUE(document) << error;
    document->Paint(EditorLayer::Chip, 2, 2, 9);
    EXPECT_TRUE(document->Modified());
    ASSERT_TRUE(document->Save(error)) << error;
    EXPECT_FALSE(document->Modified());
    EXPECT_TRUE(LoadLevelFile(good).Ok());
    EXPECT_EQ(ReadAll(good), document->Text());
    // Counts the directory's entries: exactly one means that the save left nothing beside
    // 001.json.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(LevelDocumentSaveTest, ALevelWithFaultsIsNotSavedOverAGoodOne) {
    std::string error;
    auto document = LevelDocument::Open(good, error);
    ASSERT_TRUE(document) << error;
    const std::string before = ReadAll(good);
    // The level has no jelly, so asking for it as the target is enough to make a fault.
    document->SetTarget(FieldTarget::Jelly);
    ASSERT_TRUE(document->HasFaults());
    EXPECT_FALSE(document->Save(error));
    EXPECT_NE(error.find("not saved"), std::string::npos) << error;
    // The refusal must come before anything is written; the good file is compared whole.
    EXPECT_EQ(ReadAll(good), before);
    // Elsewhere, as work in progress, it may go.
    EXPECT_TRUE(document->Save(error, dir.path() / "002.json")) << error;
}

TEST_F(LevelDocumentSaveTest, FilesThatCannotBeEditedAreRefusedWithTheirFault) {
    WriteAll(dir.path() / "003.json", "{\"width\": 30}");
    std::string error;
    EXPECT_FALSE(LevelDocument::Open(dir.path() / "003.json", error));
    // The error has to name the offending field, so that whoever wrote the file can find it.
    EXPECT_NE(error.find("width"), std::string::npos) << error;
    EXPECT_FALSE(LevelDocument::Open(dir.path() / "missing.json", error));
    LevelDocument fresh = LevelDocument::New(4, 4);
    EXPECT_FALSE(fresh.Save(error)) << "a new level has no file of its own";
}

}  // namespace
