/*
 * Checks that a process-wide settings store keeps its values across save and reopen, and what it
 * does with damaged, odd or shared files. The store is reached through static functions, so its
 * state carries from one call to the next, and a test opens its file again to see what is on disk,
 * not what is in memory. The fixture gives each test its own folder and collects the log messages,
 * whose number the tests check as well. The last tests fork real processes that write the same
 * file, and the parent judges them by what it can then load.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <limits>
#include <random>
#include <thread>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/log.h"
#include "host/settings_store.h"

using host::SettingsStore;
namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    // In a parameterized test the name holds a slash, as in ReadsAsItsNumberAndSurvivesASave/Int,
    // so the folder is nested and needs create_directories. The folder is emptied first because a
    // run that ended before TearDown may have left files under the same name.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("chipfall-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.json").string();
        // The sink captures this fixture, so it must be replaced before the fixture is destroyed.
        previous = host::Log::SetSink([this](host::LogLevel level, std::string_view m) {
            logged.push_back(std::string(host::Log::LevelName(level)) + ": " + std::string(m));
        });
    }
    void TearDown() override {
        // The sink goes first, so that nothing logged from here on reaches this fixture. The store
        // then leaves its file before the folder is removed, so a later Save does not write to a
        // path that is gone.
        host::Log::SetSink(previous);
        SettingsStore::UseMemory();
        fs::remove_all(dir);
    }
    void WriteFile(const std::string& text) {
        // The temporary stream truncates the file, and closes it at the end of the statement, so
        // the text is on disk before the caller opens the store.
        std::ofstream(path) << text;
    }
    std::string ReadFile(const std::string& p) {
        std::stringstream s;
        // A missing file gives an empty string, the same as an empty file.
        s << std::ifstream(p).rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string path;
    std::vector<std::string> logged;
    host::Log::Sink previous;
};

TEST_F(SettingsStoreTest, ValuesSurviveSaveAndReopenWithTheirTypes) {
    EXPECT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::Created);
    SettingsStore::SetInt("Best_Score_1", 120);
    SettingsStore::SetFloat("volume", 2.0f);
    SettingsStore::SetString("language", "Russian");
    ASSERT_TRUE(SettingsStore::Save());
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    EXPECT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::Loaded);
    EXPECT_EQ(SettingsStore::GetInt("Best_Score_1"), 120);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("volume"), 2.0f);
    EXPECT_EQ(SettingsStore::GetInt("volume", -1), 2);  // a number in another form reads as its number
    // Text that is no number counts as absent for GetInt: the caller's default comes back,
    // although the key exists.
    EXPECT_EQ(SettingsStore::GetInt("language", -1), -1);
    EXPECT_EQ(SettingsStore::GetString("language"), "Russian");
    EXPECT_TRUE(SettingsStore::HasKey("language"));
    EXPECT_FALSE(SettingsStore::HasKey("Complete_1"));
    EXPECT_EQ(SettingsStore::GetInt("Complete_1", 7), 7);
    EXPECT_NE(ReadFile(path).find("\"version\""), std::string::npos);
}

TEST_F(SettingsStoreTest, CorruptFileIsKeptAsideReportedOnceAndDefaultsUsed) {
    const std::string garbage = "{\"values\": {\"Best_Score_1\": 5";  // cut short
    WriteFile(garbage);
    // No save has been made in this folder yet, so there is no backup to restore and the store
    // starts empty.
    EXPECT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::CorruptKeptAside);
    EXPECT_FALSE(SettingsStore::HasKey("Best_Score_1"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("corrupt"), std::string::npos);
    EXPECT_EQ(ReadFile(path + ".corrupt"), garbage);

    // A second corrupt file does not overwrite the first one kept aside.
    WriteFile("[1, 2]");
    // The array is valid JSON but not the expected object, and counts as corrupt too. The name
    // .corrupt is taken, so this one goes to .corrupt.1.
    EXPECT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::CorruptKeptAside);
    EXPECT_EQ(ReadFile(path + ".corrupt"), garbage);
    EXPECT_EQ(ReadFile(path + ".corrupt.1"), "[1, 2]");

    // Saving after a corrupt start writes a fresh, readable file.
    SettingsStore::SetInt("music", 1);
    ASSERT_TRUE(SettingsStore::Save());
    EXPECT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::Loaded);
    EXPECT_EQ(SettingsStore::GetInt("music"), 1);
}

TEST_F(SettingsStoreTest, FailedSaveLeavesTheOldFileIntact) {
    SettingsStore::OpenFile(path);
    SettingsStore::SetInt("a", 1);
    ASSERT_TRUE(SettingsStore::Save());
    const std::string before = ReadFile(path);
    // A folder where the folder's lock file must go makes the save fail.
    fs::remove(path + ".lock");
    // The lock file is removed first, as a folder cannot be created over an existing regular file.
    fs::create_directories(path + ".lock");
    SettingsStore::SetInt("a", 2);
    EXPECT_FALSE(SettingsStore::Save());
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(SettingsStoreTest, MemoryStoreNeverWrites) {
    SettingsStore::UseMemory();
    SettingsStore::SetInt("a", 1);
    // Save reports success in memory mode, so callers need not know which mode is on. The empty
    // folder shows that no lock or temporary file was made either.
    EXPECT_TRUE(SettingsStore::Save());
    EXPECT_TRUE(fs::is_empty(dir));
    SettingsStore::DeleteKey("a");
    EXPECT_FALSE(SettingsStore::HasKey("a"));
}


// --- Values read back as written -------------------------------------------------------

struct NumericForm {
    const char* name;
    const char* stored;  // the JSON of the value in the file
    // What GetInt gives with a default of -7. No stored number in the table reads as -7, so that
    // result means the default was used.
    int asInt;
    float asFloat;
};

class SettingsNumberTest : public SettingsStoreTest, public ::testing::WithParamInterface<NumericForm> {};

TEST_P(SettingsNumberTest, ReadsAsItsNumberAndSurvivesASave) {
    const NumericForm& c = GetParam();
    // The stored form is pasted in as raw JSON, so a string row carries its own quotes. The Float
    // row gives {"version": 1, "values": {"Best_Score_1": 5000.0}}.
    WriteFile(std::string(R"({"version": 1, "values": {"Best_Score_1": )") + c.stored + "}}");
    ASSERT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::Loaded);
    EXPECT_EQ(SettingsStore::GetInt("Best_Score_1", -7), c.asInt);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Best_Score_1", -7.0f), c.asFloat);
    // Whatever was read is written so that the next start reads it the same.
    SettingsStore::SetInt("other", 1);
    ASSERT_TRUE(SettingsStore::Save());
    ASSERT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::Loaded) << ReadFile(path);
    EXPECT_EQ(SettingsStore::GetInt("Best_Score_1", -7), c.asInt);
}

// Numbers out of range are clamped, not refused. 10000000000 reads as INT_MAX, and as a float it
// gives INT_MAX converted, not 1e10, while 1e300 gives INT_MAX and FLT_MAX. The names become part
// of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Forms, SettingsNumberTest,
    ::testing::Values(NumericForm{"Int", "5000", 5000, 5000.0f}, NumericForm{"Float", "5000.0", 5000, 5000.0f},
                      NumericForm{"TaggedFloat", R"({"float": 5000})", 5000, 5000.0f},
                      NumericForm{"String", R"("5000")", 5000, 5000.0f},
                      NumericForm{"BeyondInt", "10000000000", INT_MAX, static_cast<float>(INT_MAX)},
                      NumericForm{"BelowInt", "-10000000000", INT_MIN, static_cast<float>(INT_MIN)},
                      NumericForm{"BeyondFloat", "1e300", INT_MAX, FLT_MAX},
                      NumericForm{"TextThatIsNoNumber", R"("lots")", -7, -7.0f}),
    [](const ::testing::TestParamInfo<NumericForm>& p) { return std::string(p.param.name); });

// JSON has no form for infinity or NaN, so one written out could make the whole file unreadable. A
// refused set leaves the key as it was: volume stays 0.5, pitch is not created, and each refusal
// logs one message.
TEST_F(SettingsStoreTest, AFloatThatIsNotFiniteIsRefusedAndTheFileStaysReadable) {
    SettingsStore::OpenFile(path);
    SettingsStore::SetFloat("volume", 0.5f);
    SettingsStore::SetFloat("volume", std::numeric_limits<float>::infinity());
    SettingsStore::SetFloat("pitch", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("volume"), 0.5f);
    EXPECT_FALSE(SettingsStore::HasKey("pitch"));
    EXPECT_EQ(logged.size(), 2u);
    SettingsStore::SetFloat("big", FLT_MAX);
    ASSERT_TRUE(SettingsStore::Save());
    ASSERT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::Loaded) << ReadFile(path);
    // Compared exactly, because the largest float must not be rounded past its range on the way
    // through text.
    EXPECT_EQ(SettingsStore::GetFloat("big"), FLT_MAX);
}

// A stored best score in another form is still the one to beat.
TEST_F(SettingsStoreTest, ALowerWinNeverOverwritesABestScoreStoredAsText) {
    WriteFile(R"({"version": 1, "values": {"Best_Score_1": "5000", "Best_Score_2": 5000.0}})");
    ASSERT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::Loaded);
    for (const char* key : {"Best_Score_1", "Best_Score_2"}) {
        SettingsStore::Update([key] {
            // If the text "5000" read as the default 0, then 0 < 1200 would hold and the lower
            // score would replace the better one. Read as 5000, it leaves the value alone.
            if (SettingsStore::GetInt(key, 0) < 1200) SettingsStore::SetInt(key, 1200);
        });
    }
    SettingsStore::OpenFile(path);
    EXPECT_EQ(SettingsStore::GetInt("Best_Score_1"), 5000);
    EXPECT_EQ(SettingsStore::GetInt("Best_Score_2"), 5000);
}

// --- Corruption and the backup ---------------------------------------------------------

TEST_F(SettingsStoreTest, ACorruptFileIsKeptAsideAndTheBackupBringsTheProgressBack) {
    SettingsStore::OpenFile(path);
    SettingsStore::SetInt("Best_Score_1", 900);
    SettingsStore::SetInt("Complete_1", 1);
    ASSERT_TRUE(SettingsStore::Save());
    // An ordinary successful Save also leaves the backup that the restore below depends on.
    ASSERT_TRUE(fs::exists(SettingsStore::BackupPath(path)));
    WriteFile("{\"values\": {\"Best_Sc");  // a disk that lost the end of the file

    EXPECT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::RestoredFromBackup);
    EXPECT_EQ(SettingsStore::GetInt("Best_Score_1"), 900);
    EXPECT_EQ(SettingsStore::GetInt("Complete_1"), 1);
    EXPECT_EQ(ReadFile(path + ".corrupt"), "{\"values\": {\"Best_Sc");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("restored"), std::string::npos) << logged[0];
    // The restored copy is the file again.
    EXPECT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::Loaded);
    EXPECT_EQ(SettingsStore::GetInt("Best_Score_1"), 900);
}

TEST_F(SettingsStoreTest, WhatIsNoRegularFileIsLeftAloneAndNeverWritten) {
    // Opening a pipe for reading normally blocks until a writer comes, so a store that did not
    // look at the file type first would hang here. /dev/zero below is the other trap: reading it
    // to its end would not finish.
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    EXPECT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::Unreadable);
    SettingsStore::SetInt("a", 1);
    EXPECT_TRUE(SettingsStore::Save());  // in memory only
    EXPECT_EQ(fs::status(path).type(), fs::file_type::fifo);
    EXPECT_EQ(SettingsStore::OpenFile("/dev/zero"), SettingsStore::OpenResult::Unreadable);
}

// --- Two copies of the game, and crashes -----------------------------------------------

// Runs `body` in a child process and returns its pid; the child ends with _exit, leaving the
// test's own state alone.
template <typename F>
pid_t Child(F body) {
    // The child starts with a copy of the parent's memory, the store's state included. Nothing it
    // changes there comes back, so a body can report only through files and its exit status.
    const pid_t pid = fork();
    if (pid == 0) {
        host::Log::SetSink([](host::LogLevel, std::string_view) {});
        body();
        _exit(0);
    }
    return pid;
}

TEST_F(SettingsStoreTest, TwoCopiesSavingIntoOneFolderBothKeepTheirWins) {
    constexpr int wins = 60;
    std::vector<pid_t> copies;
    for (int copy = 0; copy < 2; ++copy) {
        copies.push_back(Child([this, copy] {
            for (int i = 0; i < wins; ++i) {
                // Each win starts a fresh copy of the game, as a player switching windows would.
                if (i % 7 == 0) SettingsStore::OpenFile(path);
                // Copy 0 uses levels 0 to 59 and copy 1 uses 1000 to 1059. The keys do not
                // overlap, so a win lost when one copy overwrites the other's file shows as a
                // missing key.
                const std::string level = std::to_string(copy * 1000 + i);
                // There is no Save here: Update itself must bring in what the other copy wrote and
                // put both keys on disk.
                SettingsStore::Update([&] {
                    SettingsStore::SetInt("Best_Score_" + level, 100 + i);
                    SettingsStore::SetInt("Complete_" + level, 1);
                });
            }
        }));
    }
    for (pid_t pid : copies) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that crashed or was killed fails here, before its missing wins could be mistaken
        // for lost updates.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::Loaded) << ReadFile(path);
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < wins; ++i) {
            const std::string level = std::to_string(copy * 1000 + i);
            EXPECT_EQ(SettingsStore::GetInt("Complete_" + level), 1) << level;
            EXPECT_EQ(SettingsStore::GetInt("Best_Score_" + level), 100 + i) << level;
        }
    EXPECT_TRUE(logged.empty());
}

TEST_F(SettingsStoreTest, AKillDuringASaveNeverLeavesAnUnreadableFile) {
    SettingsStore::OpenFile(path);
    SettingsStore::SetInt("Complete_1", 1);
    // The children load this value and carry it through their saves, so it must be found after
    // every kill.
    ASSERT_TRUE(SettingsStore::Save());
    std::mt19937 random(12345);
    for (int kill = 0; kill < 300; ++kill) {
        const pid_t pid = Child([this, kill] {
            SettingsStore::OpenFile(path);
            // Large enough that a write takes a while, so that kills land inside it.
            for (int n = 0;; ++n) {
                // The length runs from 20000 to 24999 and starts over, so successive saves differ
                // in size.
                SettingsStore::SetString("padding", std::string(static_cast<std::size_t>(20000 + n % 5000), 'x'));
                // Only 20 different keys are used, kill 0 and kill 20 sharing one, so the file
                // does not keep growing over the 300 rounds.
                SettingsStore::SetInt("Best_Score_" + std::to_string(kill % 20), n);
                SettingsStore::Save();
            }
        });
        // Waits 0 to 2999 microseconds, so a kill may land before the child has opened the file,
        // during a save or between two.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(pid, SIGKILL);
        int status = 0;
        // The child must be gone before the file is judged, or it could still be writing.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Loaded is required, not RestoredFromBackup: the main file itself must be whole after
        // each kill.
        ASSERT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::Loaded) << "kill " << kill;
        ASSERT_EQ(SettingsStore::GetInt("Complete_1"), 1) << "kill " << kill;
    }
    EXPECT_TRUE(logged.empty());
    // What the kills left half-written is cleared away by the next start.
    std::size_t temporaries = 0;
    // The last pass of the loop opened the store after its kill, so that start has already had its
    // chance to clear up.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++temporaries;
    EXPECT_EQ(temporaries, 0u);
}

}  // namespace
