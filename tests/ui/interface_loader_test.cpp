/*
 * Breaks a scratch copy of the game's interface data on purpose and compares the first fault the
 * loader's check reports with the expected wording. The fixture copies the whole data directory,
 * loads the strings and installs the levels from that copy, then gives the tests small helpers to
 * read, edit and rewrite one file. A test edits a file and runs the check on the copy's ui
 * directory, so the source data is never written to. Two further tests need no files: one covers
 * the score limits for stars, the other the level label in both languages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/scene_fixture.h"
#include "../support/temp_dir.h"
#include "core/level_directory.h"
#include "game/level_files.h"
#include "tools/assets_dir.h"
#include "ui/interface_loader.h"
#include "ui/level_counter.h"
#include "ui/score_star_from_memory.h"
#include "ui/ui_strings.h"

namespace {

namespace fs = std::filesystem;

// A copy of the game's data with one file of its interface replaced, checked by the loader.
class InterfaceLoaderTest : public scene_test::HostFixture {
protected:
    InterfaceLoaderTest() : HostFixture(1) {}
    void SetUp() override {
        HostFixture::SetUp();
        // Without the recursive option the copy would stop at the top directory's own files and
        // leave out ui/panels, which the tests edit.
        fs::copy(DefaultAssetsDir(), tmp.path() / "data", fs::copy_options::recursive);
        std::string error;
        // A failure here leaves SetUp at once, and gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(UiStrings::Load(ui() / "strings.json", error)) << error;
        InstallLevelFiles(tmp.path() / "data");
    }
    void TearDown() override {
        HostFixture::TearDown();
        LevelDirectory::Clear();
    }
    fs::path ui() const { return tmp.path() / "data" / "ui"; }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a following check reads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(ui() / file) << text; }
    std::string Read(const std::string& file) {
        std::ifstream in(ui() / file);
        // Stream buffer iterators keep whitespace, so a file read and written back keeps its
        // layout. A file that cannot be opened reads as empty, and Replace then reports its search
        // text as not found.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Changes the first match only, so a case must pick text whose first occurrence is the field
    // it means to break. A failed assertion returns from this helper alone: the file stays as it
    // was and the calling test goes on.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = Read(file);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        Write(file, text);
    }

    // gtest builds a new fixture object for each test, so a file broken in one test is whole again
    // in the next.
    TempDir tmp;
};

TEST_F(InterfaceLoaderTest, TheGamesOwnInterfaceLoadsWithoutAFault) {
    for (const auto& f : InterfaceLoader::Check(ui())) ADD_FAILURE() << InterfaceLoader::FormatFault(f);
}

// Each fault is refused with the file and the field it is in.
TEST_F(InterfaceLoaderTest, EachFaultNamesItsFileAndField) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* fault;
    };
    // Indexes in a fault count from zero: widgets[2](Buttons).children[2](Quit) is the third child
    // of the third widget. The expected text may be just the tail of the message, as for
    // 'MoveCounterr'.
    const Case cases[] = {
        {"panels/MainMenu.json", "\"onClick\": \"ExitGame\"", "\"onClick\": \"FormatDisk\"",
         "ui/panels/MainMenu.json: widgets[2](Buttons).children[2](Quit).onClick: 'FormatDisk' is not an operation"},
        {"panels/MainMenu.json", "\"arg\": \"LevelList\"", "\"arg\": \"Nowhere\"",
         "ui/panels/MainMenu.json: widgets[2](Buttons).children[0](Play).arg: 'Nowhere' is not a page"},
        {"panels/MainMenu.json", "\"text\": \"menu.title\"", "\"text\": \"menu.nothing\"",
         "ui/panels/MainMenu.json: widgets[0](Title).text: text key 'menu.nothing' is not in ui/strings.json"},
        {"panels/MainMenu.json", "\"type\": \"text\"", "\"type\": \"marquee\"",
         "ui/panels/MainMenu.json: widgets[0](Title).type: 'marquee' is not a widget type"},
        {"panels/MainMenu.json", "\"fontSize\": 200", "\"fontSize\": \"big\"",
         "ui/panels/MainMenu.json: widgets[0](Title).fontSize: must be a number"},
        {"panels/MainMenu.json", "\"fontSize\": 200", "\"fontsize\": 200",
         "ui/panels/MainMenu.json: widgets[0](Title).fontsize: is not a field of this entry"},
        {"panels/MainMenu.json", "\"show\": \"FadeIn\"", "\"show\": \"Wobble\"",
         "ui/panels/MainMenu.json: show: no clip 'Wobble'"},
        {"panels/FieldHud.json", "\"type\": \"MoveCounter\"", "\"type\": \"MoveCounterr\"",
         "is not a behaviour the interface knows"},
        {"panels/Pause.json", "\"name\": \"Map\"", "\"name\": \"Resume\"",
         "ui/panels/Pause.json: Resume: a second button named 'Resume' on the page 'Pause'"},
        {"pages.json", "\"?RatePanel\"", "\"?Ratepanel\"",
         "ui/pages.json: pages[0].panels: 'Ratepanel' is not a panel"},
        {"pages.json", "\"defaultPage\": \"MainMenu\"", "\"defaultPage\": \"Title\"",
         "ui/pages.json: defaultPage: must name a page"},
        {"pages.json", "\"version\": 1,", "\"version\": 1,,", "ui/pages.json: is not valid JSON"},
        {"panels/Store.json", "\"priceTag1\": \"Price\"", "\"priceTag1\": \"Icon\"",
         "ui/panels/Store.json: widgets[0](Card).children[1](MovesPack).behaviours[0].priceTag1: 'Icon' is not a text"},
        {"panels/FieldHud.json", "\"buttonType\": \"Page\"", "\"buttonType\": \"Popup\"",
         "buttonType: must be Page or Message"},
    };
    for (const Case& c : cases) {
        const std::string before = Read(c.file);
        Replace(c.file, c.from, c.to);
        const auto faults = InterfaceLoader::Check(ui());
        ASSERT_FALSE(faults.empty()) << c.to;
        const std::string first = InterfaceLoader::FormatFault(faults.front());
        EXPECT_NE(first.find(c.fault), std::string::npos) << first;
        // Puts the file back, so the next case's first fault comes from its own edit.
        Write(c.file, before);
    }
    // A missing panel file and a text without its Russian wording.
    fs::remove(ui() / "panels" / "Pause.json");
    // Pause.json is not restored, so this step must stay after the loop, which has a case editing
    // that file.
    auto faults = InterfaceLoader::Check(ui());
    ASSERT_FALSE(faults.empty());
    EXPECT_TRUE(InterfaceLoader::FormatFault(faults.front()).starts_with("ui/panels/Pause.json: cannot be read"))
        << InterfaceLoader::FormatFault(faults.front());
}

TEST_F(InterfaceLoaderTest, ATextMissingInALanguageIsRefused) {
    std::string error;
    Replace("strings.json", "\"ru\": \"Играть\"", "\"ru\": \"\"");
    // SetUp loaded the strings before the edit, so they are loaded again. Loading is expected to
    // succeed; the gap is reported by the check.
    ASSERT_TRUE(UiStrings::Load(ui() / "strings.json", error)) << error;
    const auto faults = InterfaceLoader::Check(ui());
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(InterfaceLoader::FormatFault(faults.front()).find("lacks its Russian wording"), std::string::npos);
}

// The map's stars pass each star score strictly: a best equal to a star score earns no star.
TEST(MapStars, EachStarScoreIsPassedStrictly) {
    struct Case {
        int best, stars;
    };
    // Scores sit in pairs around each limit: with limits 100, 200 and 300, a best of 200 gives one
    // star and 201 gives two.
    const Case cases[] = {{0, 0}, {100, 0}, {101, 1}, {200, 1}, {201, 2}, {300, 2}, {301, 3}, {100000, 3}};
    for (const Case& c : cases) EXPECT_EQ(ScoreStarFromMemory::StarsFor(c.best, 100, 200, 300), c.stars) << c.best;
    // This argument is a level number, whereas the 100000 in the table above is a score.
    EXPECT_EQ(ScoreStarFromMemory::HowManyStars(100000), 0) << "no button of that number";
}

TEST(LevelLabel, TheWordGoesBeforeTheNumberWhenBothWordsAreSet) {
    auto profile = std::make_shared<LevelProfile>();
    profile->level = 7;
    LevelProfile::main = profile;
    host::SettingsStore::UseMemory();
    host::SettingsStore::SetInt("language", 1);
    LevelCounter c;
    c.RusText = "Уровень";
    c.EngText = "Level";
    EXPECT_EQ(c.Text(), "Level 7");
    // The same counter is asked again after the switch, so its text must follow the current
    // setting.
    host::SettingsStore::SetInt("language", 0);
    EXPECT_EQ(c.Text(), "Уровень 7");
    c.EngText = "";
    EXPECT_EQ(c.Text(), "7");
    // The profile pointer is static and outlives the test; clearing it also checks that the label
    // copes without a profile.
    LevelProfile::main = nullptr;
    EXPECT_EQ(c.Text(), "");
}

}  // namespace
