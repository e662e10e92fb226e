#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/scene_fixture.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/ui/text_widget.h"
#include "ui/move_counter.h"
#include "ui/timer.h"
#include "ui/widget_feed.h"

namespace {

// The feed keeps what it found among its object's behaviours; whatever changes them, the
// text must show what a fresh look at the object would give.
class WidgetFeedTest : public scene_test::HostFixture {
protected:
    WidgetFeedTest() : HostFixture(1) {}

    host::SceneObject* MakeLabel(const std::string& label) {
        host::SceneObject* go = host::SceneObject::Create("Moves");
        go->AddBehaviour<host::TextWidget>();
        go->AddBehaviour<MoveCounter>()->label = label;
        go->AddBehaviour<WidgetFeed>()->source = WidgetFeed::Source::MoveCounter;
        return go;
    }

    // What the text should read: the label of the first behaviour of the feed's source.
    static std::string Fresh(host::SceneObject* go) {
        const auto* feed = go->GetBehaviour<WidgetFeed>();
        if (feed->source == WidgetFeed::Source::Timer) return go->GetBehaviour<Timer>()->label;
        const auto* counter = go->GetBehaviour<MoveCounter>();
        return counter ? counter->label : "";
    }

    static std::string Shown(host::SceneObject* go) { return go->GetBehaviour<host::TextWidget>()->text; }

    host::FrameDriver driver;
};

struct ChangeCase {
    const char* name;
    const char* stale;  // what a feed still holding the old behaviours would show
    std::function<void(host::SceneObject*)> change;
};

TEST_F(WidgetFeedTest, TheTextFollowsEveryChangeOfTheObjectsBehaviours) {
    const std::vector<ChangeCase> cases = {
        {"the label source is replaced", "first",
         [](host::SceneObject* go) {
             host::Behaviour::Destroy(go->GetBehaviour<MoveCounter>());
             go->AddBehaviour<MoveCounter>()->label = "replaced";
         }},
        {"a second label source goes before the first one's removal", "first",
         [](host::SceneObject* go) {
             auto* first = go->GetBehaviour<MoveCounter>();
             go->AddBehaviour<MoveCounter>()->label = "second";
             host::Behaviour::Destroy(first);
         }},
        {"the text widget is replaced", "stale",
         [](host::SceneObject* go) {
             host::Behaviour::Destroy(go->GetBehaviour<host::TextWidget>());
             go->AddBehaviour<host::TextWidget>()->text = "stale";
         }},
        {"the source changes to a timer", "first",
         [](host::SceneObject* go) {
             go->AddBehaviour<Timer>()->label = "0:42";
             go->GetBehaviour<WidgetFeed>()->source = WidgetFeed::Source::Timer;
         }},
        {"the label changes in place", "first",
         [](host::SceneObject* go) { go->GetBehaviour<MoveCounter>()->label = "in place"; }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        host::Scene::Clear();
        host::SceneObject* go = MakeLabel("first");
        driver.StepFrames(2);
        ASSERT_EQ(Shown(go), "first");
        c.change(go);
        driver.StepFrames(2);
        EXPECT_EQ(Shown(go), Fresh(go));
        EXPECT_NE(Shown(go), c.stale);
    }
}

TEST_F(WidgetFeedTest, ACopyOfAFedObjectShowsItsOwnLabel) {
    host::SceneObject* original = MakeLabel("original");
    driver.StepFrames(2);
    host::SceneObject* copy = host::SceneObject::CloneTemplate(original);
    copy->GetBehaviour<MoveCounter>()->label = "copy";
    driver.StepFrames(2);
    EXPECT_EQ(Shown(copy), "copy");
    EXPECT_EQ(Shown(original), "original");
}

}  // namespace
