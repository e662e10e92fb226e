#pragma once

// The session fixture with what move search, hints, shuffle and the end of a level need on top:
// a page manager, the "Block" and "Weed" templates, a looping "Flashing" clip on every chip so
// that a hint can be seen, and helpers that run one session task at a time.

#include <functional>
#include <string>
#include <vector>

#include "../support/session_fixture.h"
#include "board/block.h"
#include "board/weed.h"
#include "debug/debug_panel.h"
#include "host/animation.h"
#include "host/animation_clip.h"
#include "host/animation_clips.h"
#include "ui/ui_server.h"

namespace targets_test {

class TargetsFixture : public session_test::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        DebugPanel::Reset();
        ui = host::SceneObject::Create("UI")->AddBehaviour<UIServer>();
        if (!content->content.count("Block")) Template("Block")->AddBehaviour<Block>()->sprites = {"b1", "b2", "b3"};
        if (!content->content.count("Weed")) Template("Weed")->AddBehaviour<Weed>();
        if (!host::AnimationClips::Find("Flashing")) {
            host::AnimationClip flashing;
            flashing.name = "Flashing";
            flashing.length = 0.8f;
            flashing.wrapMode = host::WrapMode::Loop;
            host::AnimationClips::Add(flashing);
        }
        for (auto& [key, t] : content->content)
            if (t && t->GetBehaviour<Chip>() && !t->GetBehaviour<host::Animation>()) t->AddBehaviour<host::Animation>();
    }

    // Starts one of the session's tasks on the controller.
    host::TaskRef Run(host::Task task) { return session->StartTask(std::move(task)); }
    // Steps until `done` holds, at most `seconds`; whether it held.
    bool StepUntil(const std::function<bool()>& done, double seconds = 30) { return driver.StepUntil(done, seconds); }

    // Whether the chip in (x, y) is flashing as a hint.
    bool Flashing(int x, int y) const {
        Chip* c = ChipAt(x, y);
        host::Animation* a = c ? c->GetBehaviour<host::Animation>() : nullptr;
        return a && a->IsPlaying("Flashing");
    }
    int FlashingCount() const {
        int n = 0;
        for (Chip* c : host::Scene::FindAll<Chip>())
            if (host::Animation* a = c->GetBehaviour<host::Animation>(); a && a->IsPlaying("Flashing")) ++n;
        return n;
    }

    const std::string& Page() const { return ui->currentPage; }

    // The chip sitting in every cell, by cell, x outer and y inner.
    std::vector<Chip*> Chips() const {
        std::vector<Chip*> out;
        for (int x = 0; x < F().width; ++x)
            for (int y = 0; y < F().height; ++y) out.push_back(ChipAt(x, y));
        return out;
    }

    UIServer* ui = nullptr;
};

}  // namespace targets_test
