/*
 * Checks the templates that BuildTemplateCatalogue returns: which names exist, which behaviours
 * each one carries, and how copies of them behave once frames run. The fixture builds the
 * catalogue anew for each test and indexes it by object name. Expected pairs every key with a
 * check, and small builder functions make those checks for whole families such as chips, mixes and
 * bursts. The remaining tests read powers and colours straight from the templates, let copies live
 * for a while, watch the callback that dresses the templates, and hand the full list to a
 * ContentAssistant.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/block.h"
#include "board/branch.h"
#include "board/content_assistant.h"
#include "board/jelly.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_gravity.h"
#include "board/wall.h"
#include "board/weed.h"
#include "chips/bomb_mix_effect.h"
#include "chips/chip.h"
#include "chips/color_mix_effect.h"
#include "chips/cross_cross_mix_effect.h"
#include "chips/lightning.h"
#include "chips/particle_effect.h"
#include "chips/score_bubble.h"
#include "chips/simple_cross_mix_effect.h"
#include "chips/simple_simple_mix_effect.h"
#include "chips/color_bomb.h"
#include "chips/cross_bomb.h"
#include "chips/simple_bomb.h"
#include "chips/simple_chip.h"
#include "chips/stone_chip.h"
#include "chips/sugar_chip.h"
#include "core/level_file.h"
#include "game/template_catalogue.h"
#include "host/headless/frame_driver.h"
#include "host/log.h"
#include "host/object.h"
#include "host/particle_system.h"
#include "host/point_query.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "host/clock.h"

namespace {

// A name's place in this list is the chip id of that colour: Blue stands at 2, so SimpleChipBlue
// must carry id 2. Changing the order breaks the id checks below.
const std::vector<std::string> colours{"Red", "Green", "Blue", "Yellow", "Purple", "Orange"};

class TemplateCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Scene::Clear();
        host::Clock::Reset();
        host::SettingsStore::UseMemory();
        host::Random::InitState(3);
        // emplace leaves an existing entry alone, so of two templates with one name the first
        // stays in the map and the second is reported. An empty item ends SetUp at once, and gtest
        // then skips the test's body.
        for (const ContentAssistantItem& item : BuildTemplateCatalogue()) {
            ASSERT_TRUE(item.item);
            const auto [it, fresh] = byName.emplace(item.item->name(), item.item.Get());
            EXPECT_TRUE(fresh) << "two templates named " << item.item->name();
        }
    }
    void TearDown() override { host::Scene::Clear(); }

    // Gives null for an unknown key, so that a caller can report the key; indexing the map with []
    // would insert an empty entry and change its size.
    host::SceneObject* Template(const std::string& key) {
        auto it = byName.find(key);
        return it == byName.end() ? nullptr : it->second;
    }

    // Plain pointers, which keep nothing alive: they are of use only as long as the templates of
    // this SetUp exist.
    std::map<std::string, host::SceneObject*> byName;
    host::FrameDriver driver;
};

// What one template must carry.
struct Expectation {
    std::string key;
    // An ASSERT inside a check returns from that check alone, so the loop that runs the checks
    // goes on to the next key.
    std::function<void(const host::SceneObject&)> check;
};

// Finding Kind and counting exactly one ChipKind belong together: the first shows that the right
// kind is there, the second that no other kind sits beside it.
template <class Kind>
Expectation ChipOf(std::string key, int id, bool destroyable = true) {
    // The captures are copies because the check runs after this function has returned and its
    // parameters are gone.
    return {key, [key, id, destroyable](const host::SceneObject& t) {
                const Chip* chip = t.GetBehaviour<Chip>();
                ASSERT_NE(chip, nullptr) << key;
                EXPECT_EQ(chip->id, id) << key;
                EXPECT_EQ(chip->destroyable, destroyable) << key;
                EXPECT_NE(t.GetBehaviour<Kind>(), nullptr) << key;
                EXPECT_EQ(t.GetBehaviours<ChipKind>().size(), 1u) << key << " carries exactly one kind";
                EXPECT_NE(t.GetBehaviour<host::HitArea>(), nullptr) << key << " can be pressed";
            }};
}

// For templates where one behaviour is all that matters; further behaviours beside it are not an
// error.
template <class B>
Expectation Carries(std::string key) {
    return {key, [key](const host::SceneObject& t) { EXPECT_NE(t.GetBehaviour<B>(), nullptr) << key; }};
}

// A mix is a chip with a negative id, outside the colour ids 0 to 5, and with a mix effect in the
// place of a chip kind. The count over BombMixEffect makes sure that Effect is the only mix effect
// on the object.
template <class Effect>
Expectation MixOf(std::string key) {
    return {key, [key](const host::SceneObject& t) {
                const Chip* chip = t.GetBehaviour<Chip>();
                ASSERT_NE(chip, nullptr) << key;
                EXPECT_LT(chip->id, 0) << key << " never matches";
                EXPECT_NE(t.GetBehaviour<Effect>(), nullptr) << key;
                EXPECT_EQ(t.GetBehaviours<BombMixEffect>().size(), 1u) << key;
                EXPECT_EQ(t.GetBehaviour<ChipKind>(), nullptr) << key;
            }};
}

// The three colour mixes share one effect class and differ in targetBomb, so the class alone could
// not tell a mixed-up key from the right one.
Expectation ColourMix(std::string key, Powerup bomb) {
    return {key, [key, bomb](const host::SceneObject& t) {
                MixOf<ColorMixEffect>(key).check(t);
                // Asked again although MixOf has looked already: a failure in there does not stop
                // this check, and the next line would then follow a null pointer.
                ASSERT_NE(t.GetBehaviour<ColorMixEffect>(), nullptr);
                EXPECT_EQ(t.GetBehaviour<ColorMixEffect>()->targetBomb, bomb) << key;
            }};
}

Expectation Burst(std::string key) {
    return {key, [key](const host::SceneObject& t) {
                EXPECT_NE(t.GetBehaviour<ParticleEffect>(), nullptr) << key;
                EXPECT_NE(t.GetBehaviour<host::ParticleSystem>(), nullptr) << key;
            }};
}

// With no behaviours, nothing on the object itself can take it away; the test of the crush effects
// expects copies of both marks to last.
Expectation Mark(std::string key) {
    return {key, [key](const host::SceneObject& t) { EXPECT_TRUE(t.behaviours().empty()) << key; }};
}

// Makes the whole table on each call, 47 entries in all. Its size is compared with the
// catalogue's, so a template added to the game needs an entry here, and no key may be listed
// twice.
std::vector<Expectation> Expected() {
    std::vector<Expectation> out;
    out.push_back({"SlotEmpty", [](const host::SceneObject& t) {
                       const Slot* slot = t.GetBehaviour<Slot>();
                       ASSERT_NE(slot, nullptr);
                       EXPECT_TRUE(slot->gravity);
                       EXPECT_NE(t.GetBehaviour<SlotForChip>(), nullptr);
                       EXPECT_NE(t.GetBehaviour<SlotGravity>(), nullptr);
                       EXPECT_EQ(t.GetBehaviour<host::HitArea>(), nullptr) << "a press on a cell finds its chip";
                   }});
    out.push_back({"Jelly", [](const host::SceneObject& t) {
                       const Jelly* jelly = t.GetBehaviour<Jelly>();
                       ASSERT_NE(jelly, nullptr);
                       // Ties the number of sprites to the constant: raising maxJellyLevel without
                       // adding a sprite fails here.
                       EXPECT_EQ(static_cast<int>(jelly->sprites.size()), maxJellyLevel);
                   }});
    out.push_back({"Block", [](const host::SceneObject& t) {
                       const Block* block = t.GetBehaviour<Block>();
                       ASSERT_NE(block, nullptr);
                       EXPECT_EQ(block->sprites.size(), 3u);
                   }});
    out.push_back(Carries<Weed>("Weed"));
    out.push_back(Carries<Branch>("Branch"));
    out.push_back(Carries<Wall>("Wall"));
    // Stone and Sugar belong to no colour, hence the id -1. Sugar is the one chip in this table
    // that must not be destroyable.
    out.push_back(ChipOf<StoneChip>("Stone", -1));
    out.push_back(ChipOf<SugarChip>("Sugar", -1, false));
    // Four chips for each of six colours, 24 entries; id 3, for example, gives SimpleChipYellow,
    // SimpleBombYellow, CrossBombYellow and ColorBombYellow.
    for (int id = 0; id < 6; ++id) {
        out.push_back(ChipOf<SimpleChip>("SimpleChip" + colours[id], id));
        out.push_back(ChipOf<SimpleBomb>("SimpleBomb" + colours[id], id));
        out.push_back(ChipOf<CrossBomb>("CrossBomb" + colours[id], id));
        out.push_back(ChipOf<ColorBomb>("ColorBomb" + colours[id], id));
    }
    out.push_back(MixOf<CrossCrossMixEffect>("CrossCrossMixEffect"));
    out.push_back(MixOf<SimpleSimpleMixEffect>("SimpleSimpleMixEffect"));
    out.push_back(MixOf<SimpleCrossMixEffect>("SimpleCrossMixEffect"));
    out.push_back(ColourMix("ColorColorMixEffect", Powerup::ColorBomb));
    out.push_back(ColourMix("CrossColorMixEffect", Powerup::CrossBomb));
    out.push_back(ColourMix("SimpleColorMixEffect", Powerup::SimpleBomb));
    for (const char* key : {"JellyCrush", "BlockCrush", "BranchCrush", "WeedCrush", "StoneCrush"})
        out.push_back(Burst(key));
    out.push_back(Carries<ScoreBubble>("ScoreBubble"));
    out.push_back(Carries<Lightning>("Lightning"));
    out.push_back(Mark("SugarDrop"));
    out.push_back(Mark("ShineEffect"));
    return out;
}

// Equal sizes alone would let one missing key hide behind one extra key. Together with the lookup
// of each expected key they show that both sets of names are the same.
TEST_F(TemplateCatalogueTest, EveryKeyTheGameAsksForIsThereWithItsBehaviours) {
    // Every template the game copies, the mix table's included, is one of those expected.
    EXPECT_EQ(byName.size(), Expected().size());
    // The mix table is static and outlives a test, so it is emptied first; the loop then sees just
    // what Initialize puts in.
    BombMixEffect::data.clear();
    BombMixEffect::Initialize();
    for (const auto& [pair, key] : BombMixEffect::data) EXPECT_NE(Template(key), nullptr) << key;
    for (const Expectation& e : Expected()) {
        host::SceneObject* t = Template(e.key);
        ASSERT_NE(t, nullptr) << "no template " << e.key;
        EXPECT_TRUE(t->IsTemplate());
        e.check(*t);
    }
}

// The bounds leave a single answer for whole numbers: simple is at least 1, cross at least 2,
// colour at least 3, and colour at most 3, so the powers are 1, 2 and 3. A plain chip has 0.
TEST_F(TemplateCatalogueTest, BombsWeighMoreTheWiderTheyClear) {
    for (const std::string& c : colours) {
        const int simple = Template("SimpleBomb" + c)->GetBehaviour<Chip>()->powerId;
        const int cross = Template("CrossBomb" + c)->GetBehaviour<Chip>()->powerId;
        const int colour = Template("ColorBomb" + c)->GetBehaviour<Chip>()->powerId;
        EXPECT_EQ(Template("SimpleChip" + c)->GetBehaviour<Chip>()->powerId, 0);
        EXPECT_GE(simple, 1);
        EXPECT_LT(simple, cross);
        EXPECT_LT(cross, colour);
        EXPECT_LE(colour, 3);
    }
}

// The same id indexes the names here and Chip::colors, so both lists have to keep the same order.
TEST_F(TemplateCatalogueTest, ColourBombsDrawTheirLightningsInTheirChipColour) {
    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(Template("ColorBomb" + colours[id])->GetBehaviour<ColorBomb>()->color,
                  Chip::colors[static_cast<std::size_t>(id)]);
}

// The copies are held through Ref, which tests false once its object is gone; a plain pointer
// could not tell.
TEST_F(TemplateCatalogueTest, CrushEffectsRemoveThemselvesAndMarksStay) {
    std::vector<host::Ref<host::SceneObject>> effects;
    for (const char* key : {"JellyCrush", "BlockCrush", "BranchCrush", "WeedCrush", "StoneCrush", "ScoreBubble",
                            "Lightning"})
        effects.emplace_back(host::SceneObject::CloneTemplate(Template(key)));
    host::Ref<host::SceneObject> shine = host::SceneObject::CloneTemplate(Template("ShineEffect"));
    host::Ref<host::SceneObject> exit = host::SceneObject::CloneTemplate(Template("SugarDrop"));
    // 120 frames make the two seconds named in the message, at 60 frames a second.
    driver.StepFrames(120);
    for (const auto& e : effects) EXPECT_FALSE(e) << "an effect outlived two seconds";
    EXPECT_TRUE(shine);
    EXPECT_TRUE(exit);
}

TEST_F(TemplateCatalogueTest, TheLookIsAskedForOncePerTemplateWithItsKey) {
    // SetUp has built one catalogue already. The scene is emptied before the second build, and
    // byName is not used after that.
    host::Scene::Clear();
    std::vector<std::string> asked;
    const auto items = BuildTemplateCatalogue([&](host::SceneObject* t, const std::string& key) {
        EXPECT_EQ(t->name(), key);
        EXPECT_TRUE(t->IsTemplate());
        asked.push_back(key);
    });
    // As many calls as items, and a set that loses none of the keys, mean that no template was
    // passed twice and none was left out.
    ASSERT_EQ(asked.size(), items.size());
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), asked.size());
}

TEST_F(TemplateCatalogueTest, TheCatalogueTakesEveryTemplateWithoutComplaint) {
    std::vector<std::string> errors;
    // The sink writes to a local vector, so it has to be taken out again before the test returns.
    host::Log::SetSink([&](host::LogLevel, std::string_view text) { errors.emplace_back(text); });
    host::SceneObject* go = host::SceneObject::Create("ContentAssistant");
    // The object is off while the behaviour is added and its list filled, so that what it does on
    // being switched on finds the list complete.
    go->SetActive(false);
    auto* content = go->AddBehaviour<ContentAssistant>();
    content->cItems = BuildTemplateCatalogue();
    go->SetActive(true);
    host::Log::SetSink(nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(content->content.size(), content->cItems.size());
    // The key splits into a type and a colour: SimpleChipBlue must give chipType SimpleChip and id
    // 2, Blue's place among the colours.
    Chip* chip = content->GetItem<Chip>("SimpleChipBlue", {1, 2, 0});
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->chipType, "SimpleChip");
    EXPECT_EQ(chip->id, 2);
}

}  // namespace
