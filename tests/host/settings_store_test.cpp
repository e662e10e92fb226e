#include <gtest/gtest.h>

#include <filesystem>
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
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("chipfall-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.json").string();
        previous = host::Log::SetSink([this](host::LogLevel level, std::string_view m) {
            logged.push_back(std::string(host::Log::LevelName(level)) + ": " + std::string(m));
        });
    }
    void TearDown() override {
        host::Log::SetSink(previous);
        SettingsStore::UseMemory();
        fs::remove_all(dir);
    }
    void WriteFile(const std::string& text) {
        std::ofstream(path) << text;
    }
    std::string ReadFile(const std::string& p) {
        std::stringstream s;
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
    EXPECT_EQ(SettingsStore::OpenFile(path), SettingsStore::OpenResult::CorruptKeptAside);
    EXPECT_FALSE(SettingsStore::HasKey("Best_Score_1"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("corrupt"), std::string::npos);
    EXPECT_EQ(ReadFile(path + ".corrupt"), garbage);

    // A second corrupt file does not overwrite the first one kept aside.
    WriteFile("[1, 2]");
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
    fs::create_directories(path + ".lock");
    SettingsStore::SetInt("a", 2);
    EXPECT_FALSE(SettingsStore::Save());
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(SettingsStoreTest, MemoryStoreNeverWrites) {
    SettingsStore::UseMemory();
    SettingsStore::SetInt("a", 1);
    EXPECT_TRUE(SettingsStore::Save());
    EXPECT_TRUE(fs::is_empty(dir));
    SettingsStore::DeleteKey("a");
    EXPECT_FALSE(SettingsStore::HasKey("a"));
}

}  // namespace
