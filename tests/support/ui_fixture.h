#pragma once

// The whole game screen headless, as a player meets it: the interface built from the shipped
// data, the first frame shown, and a finger that taps buttons by name through the same input
// state the window fills. Settings live in memory; the system language is English.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/level_profile.h"
#include "game/game_scene.h"
#include "host/application.h"
#include "host/clock.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/object.h"
#include "host/random.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "ui/c_panel.h"
#include "ui/game_pause_object.h"
#include "ui/page_reader.h"
#include "ui/ui_server.h"

namespace ui_test {

class GameUiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host::SettingsStore::UseMemory();
        host::Application::SetSystemLanguage("en");
        host::Application::ClearRequests();
        Build();
    }
    void TearDown() override {
        host::Scene::Clear();
        LevelProfile::main = nullptr;
        host::Application::SetSystemLanguage(std::nullopt);
        host::Screen::Reset();
    }

    // A fresh world and game screen over the settings there are now (a new start of the game).
    void Build(int width = host::Screen::kDefaultWidth, int height = host::Screen::kDefaultHeight) {
        ResetHeadlessWorld(5);
        host::Screen::SetSize(width, height);
        std::string error;
        ASSERT_TRUE(BuildGameScene({}, error)) << error;
        driver.Step();
        Settle();
    }

    // Steps until no panel clip runs.
    void Settle() { driver.StepUntil([] { return CPanel::uiAnimation <= 0; }, 10); }

    std::string Page() const { return UIServer::main ? UIServer::main->currentPage : std::string(); }
    std::vector<std::string> Buttons() const { return PageReader::ButtonNames(); }
    std::vector<std::string> Texts() const { return PageReader::Texts(); }
    bool Shows(const std::string& name) const {
        const auto b = Buttons();
        return std::find(b.begin(), b.end(), name) != b.end();
    }

    // Taps the button `name` of the page shown once the panels are still, then lets the
    // page it leads to come in. False when the page shows no such button.
    bool Press(const std::string& name) {
        Settle();
        const auto at = PageReader::ButtonPoint(name);
        if (!at) return false;
        host::Input::SetPointer(at->x, at->y, true);
        driver.Step();
        host::Input::SetPointer(at->x, at->y, false);
        driver.Step();
        Settle();
        return true;
    }
    // The back key, once.
    void Escape() {
        Settle();
        host::Input::SetKey(host::KeyCode::Escape, true);
        driver.Step();
        host::Input::SetKey(host::KeyCode::Escape, false);
        driver.Step();
        Settle();
    }
    // Steps until `page` is current; false after `seconds`.
    bool WaitPage(const std::string& page, double seconds = 10) {
        const bool ok = driver.StepUntil([&] { return Page() == page; }, seconds);
        Settle();
        return ok;
    }

    host::FrameDriver driver{1.0 / 60.0};
};

}  // namespace ui_test
