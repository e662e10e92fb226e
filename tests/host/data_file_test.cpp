/*
 * Checks that start-up data which is oversized, missing, malformed or not a regular file is turned
 * down with a printable message instead of a hang or an exception. The parameterised cases call
 * the file reader directly on paths prepared in a temporary folder. The plain tests go through the
 * JSON parser, then through the sprite, interface and replay loaders, whose own messages must
 * carry the refusal. Messages are matched by fragments.
 */
#include "host/data_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../support/temp_dir.h"
#include "host/sprite.h"
#include "tools/replay_player.h"
#include "tools/run_options.h"
#include "ui/interface_loader.h"

namespace {

namespace fs = std::filesystem;

struct FileCase {
    const char* name;
    const char* path;  // "" for the test's own file of `text`
    std::string text;
    // The cap is inclusive: with 64, a file of 64 bytes is read and one of 65 is refused.
    std::size_t cap;
    const char* error;  // part of the refusal, "" when the file is read
};

class DataFileReadTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(DataFileReadTest, ReadsOnlyRegularFilesWithinTheirCap) {
    const FileCase& c = GetParam();
    TempDir dir;
    // An empty path, "fifo" and "folder" are placeholders, resolved below to something inside dir;
    // other paths are used as they stand.
    fs::path path = c.path;
    if (path.empty()) {
        path = dir.path() / "file.json";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is read.
        std::ofstream(path) << c.text;
    } else if (path == "fifo") {
        path = dir.path() / "pipe";
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    } else if (path == "folder") {
        path = dir.path();
    }
    std::string text, error;
    const bool read = host::ReadDataFile(path, c.cap, text, error);
    EXPECT_EQ(read, std::string(c.error).empty()) << error;
    if (read) EXPECT_EQ(text, c.text);
    else EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

// /dev/zero has no end and opening a pipe without a writer normally blocks, so a reader that did
// not check the kind first would hang here.
INSTANTIATE_TEST_SUITE_P(Files, DataFileReadTest,
                         ::testing::Values(FileCase{"Small", "", "{\"a\": 1}", 64, ""},
                                           FileCase{"AtTheCap", "", std::string(64, 'x'), 64, ""},
                                           FileCase{"AboveTheCap", "", std::string(65, 'x'), 64, "larger than 64 bytes"},
                                           FileCase{"Missing", "/no/such/file.json", "", 64, "cannot be read"},
                                           FileCase{"Device", "/dev/zero", "", 64, "not a regular file"},
                                           FileCase{"Pipe", "fifo", "", 64, "not a regular file"},
                                           FileCase{"Folder", "folder", "", 64, "is a folder"}),
                         [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

TEST(DataFileTest, JsonIsRefusedWhenTooDeepOrOutOfRangeWithoutThrowing) {
    nlohmann::json out;
    host::JsonProblem problem;
    // The 32nd bracket is still within the limit; the 33rd is the first refused, hence column 33,
    // counted from 1.
    EXPECT_FALSE(host::ParseJsonText(std::string(40, '[') + std::string(40, ']'), out, problem));
    EXPECT_NE(problem.message.find("nested deeper than 32"), std::string::npos);
    EXPECT_EQ(problem.column, 33);
    // 1e400 fits the JSON grammar but exceeds the largest double, about 1.8e308.
    EXPECT_FALSE(host::ParseJsonText(R"({"a": 1e400})", out, problem));
    EXPECT_NE(problem.message.find("not valid JSON"), std::string::npos);
    // Brackets inside strings do not nest.
    EXPECT_TRUE(host::ParseJsonText("[\"" + std::string(100, '[') + "\"]", out, problem)) << problem.message;
    EXPECT_EQ(host::PrintableText("a\nb\tc\x1b[0m\x7f"), "a\\nb\\tc\\x1b[0m\\x7f");
}

// Findings of the start-up data fuzzer: a name with control characters broke the one-line
// refusal, and a number out of range aborted the interface loader.
TEST(DataFileTest, StartUpDataFaultsPrintAsOneCleanLine) {
    TempDir dir;
    // The doubled backslashes leave JSON escapes in the file, so the control characters appear
    // only once the manifest is parsed.
    std::ofstream(dir.path() / "manifest.json") << "{\"sprites\": {\"bad\\tname\\n\": \"no\\u001bfile.svg\"}}";
    std::string error;
    EXPECT_FALSE(host::Sprite::LoadArt(dir.path(), error));
    EXPECT_EQ(error.find_first_of("\t\n\x1b"), std::string::npos) << error;
    EXPECT_NE(error.find("bad\\tname\\n"), std::string::npos) << error;
    host::Sprite::ClearRegistry();

    std::ofstream(dir.path() / "pages.json") << R"({"version": 1e400})";
    const auto faults = InterfaceLoader::Check(dir.path());
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(InterfaceLoader::FormatFault(faults.front()).find("not valid JSON"), std::string::npos);
}

// A recorded play is read like every other file: a pipe is refused at once, never waited on.
TEST(DataFileTest, AReplayThatIsAPipeIsRefusedInOneLine) {
    TempDir dir;
    const fs::path pipe = dir.path() / "play.replay";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    RunOptions options;
    options.replay = pipe;
    options.assets = CHIPFALL_SOURCE_DATA_DIR;
    std::ostringstream out, err;
    EXPECT_EQ(RunReplay(options, out, err), 2);
    const std::string printed = err.str();
    EXPECT_NE(printed.find("not a regular file"), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
}

}  // namespace
