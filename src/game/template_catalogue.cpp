#include "game/template_catalogue.h"

#include <array>
#include <utility>

#include "board/block.h"
#include "board/branch.h"
#include "board/jelly.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_gravity.h"
#include "board/wall.h"
#include "board/weed.h"
#include "chips/chip.h"
#include "chips/color_bomb.h"
#include "chips/color_mix_effect.h"
#include "chips/cross_bomb.h"
#include "chips/cross_cross_mix_effect.h"
#include "chips/lightning.h"
#include "chips/particle_effect.h"
#include "chips/score_bubble.h"
#include "chips/simple_bomb.h"
#include "chips/simple_chip.h"
#include "chips/simple_cross_mix_effect.h"
#include "chips/simple_simple_mix_effect.h"
#include "chips/stone_chip.h"
#include "chips/sugar_chip.h"
#include "host/object.h"
#include "host/particle_system.h"
#include "host/point_query.h"

namespace {

const std::array<std::string, 6> colourNames{"Red", "Green", "Blue", "Yellow", "Purple", "Orange"};

// Power weights of the bombs: the wider a bomb clears, the more a match holding it is worth.
constexpr int simpleBombPower = 1;
constexpr int crossBombPower = 2;
constexpr int colorBombPower = 3;

// A crush effect emits for this long and its particles live this long after, in seconds of game
// time; then it removes itself.
constexpr float crushDuration = 0.3f;
constexpr float crushLifetime = 0.5f;

class Catalogue {
public:
    explicit Catalogue(const TemplateDecorator& decorate) : decorate_(decorate) {}

    host::SceneObject* Make(const std::string& key) {
        host::SceneObject* t = host::SceneObject::CreateTemplate(key);
        pending_.push_back(t);
        return t;
    }

    // A chip template: the chip with its colour and power weight, and a collider covering its
    // cell so that a press on the board finds it.
    Chip* MakeChip(const std::string& key, int id, int powerId) {
        host::SceneObject* t = Make(key);
        Chip* chip = t->AddBehaviour<Chip>();
        chip->id = id;
        chip->powerId = powerId;
        auto* collider = t->AddBehaviour<host::HitArea>();
        collider->size = {cellSize, cellSize};
        return chip;
    }

    // A particle burst that removes itself once its particles have died out. It emits nothing
    // until its look gives it particles.
    host::SceneObject* MakeBurst(const std::string& key) {
        host::SceneObject* t = Make(key);
        auto* particles = t->AddBehaviour<host::ParticleSystem>();
        particles->duration = crushDuration;
        particles->startLifetime = crushLifetime;
        t->AddBehaviour<ParticleEffect>();
        return t;
    }

    std::vector<ContentAssistantItem> Finish(const std::string& category) {
        std::vector<ContentAssistantItem> items;
        for (host::SceneObject* t : pending_) {
            if (decorate_) decorate_(t, t->name());
            items.push_back({t, category});
        }
        pending_.clear();
        return items;
    }

    static constexpr float cellSize = 0.7f;

private:
    const TemplateDecorator& decorate_;
    std::vector<host::SceneObject*> pending_;
};

void Append(std::vector<ContentAssistantItem>& to, std::vector<ContentAssistantItem> items) {
    for (auto& i : items) to.push_back(std::move(i));
}

}  // namespace

std::vector<ContentAssistantItem> BuildTemplateCatalogue(const TemplateDecorator& decorate) {
    std::vector<ContentAssistantItem> items;
    Catalogue c(decorate);

    {
        host::SceneObject* t = c.Make("SlotEmpty");
        t->AddBehaviour<Slot>()->gravity = true;
        t->AddBehaviour<SlotForChip>();
        t->AddBehaviour<SlotGravity>();
    }
    c.Make("SugarDrop");    // the exit mark under a sugar exit cell
    c.Make("ShineEffect");  // the mark at both ends of a teleport
    {
        host::SceneObject* t = c.Make("Jelly");
        t->AddBehaviour<Jelly>()->sprites = {"jelly_1", "jelly_2", "jelly_3"};
    }
    {
        host::SceneObject* t = c.Make("Block");
        t->AddBehaviour<Block>()->sprites = {"block_1", "block_2", "block_3"};
    }
    c.Make("Weed")->AddBehaviour<Weed>();
    c.Make("Branch")->AddBehaviour<Branch>();
    c.Make("Wall")->AddBehaviour<Wall>();
    Append(items, c.Finish("board"));

    for (int id = 0; id < 6; ++id) c.MakeChip("SimpleChip" + colourNames[id], id, 0)->sceneObject()->AddBehaviour<SimpleChip>();
    c.MakeChip("Stone", -1, 0)->sceneObject()->AddBehaviour<StoneChip>();
    {
        Chip* sugar = c.MakeChip("Sugar", -1, 0);
        // Bombs and mixes pass the sugar drop by; it makes itself destroyable at the exit.
        sugar->destroyable = false;
        sugar->sceneObject()->AddBehaviour<SugarChip>();
    }
    Append(items, c.Finish("chips"));

    for (int id = 0; id < 6; ++id) {
        c.MakeChip("SimpleBomb" + colourNames[id], id, simpleBombPower)->sceneObject()->AddBehaviour<SimpleBomb>();
        c.MakeChip("CrossBomb" + colourNames[id], id, crossBombPower)->sceneObject()->AddBehaviour<CrossBomb>();
        Chip* chip = c.MakeChip("ColorBomb" + colourNames[id], id, colorBombPower);
        chip->sceneObject()->AddBehaviour<ColorBomb>()->color = Chip::colors[static_cast<std::size_t>(id)];
    }
    Append(items, c.Finish("powerups"));

    // Bomb-mix effects: a colourless chip with one effect behaviour each.
    c.MakeChip("CrossCrossMixEffect", -1, 0)->sceneObject()->AddBehaviour<CrossCrossMixEffect>();
    c.MakeChip("SimpleSimpleMixEffect", -1, 0)->sceneObject()->AddBehaviour<SimpleSimpleMixEffect>();
    c.MakeChip("SimpleCrossMixEffect", -1, 0)->sceneObject()->AddBehaviour<SimpleCrossMixEffect>();
    const std::pair<const char*, Powerup> colourMixes[] = {{"ColorColorMixEffect", Powerup::ColorBomb},
                                                           {"CrossColorMixEffect", Powerup::CrossBomb},
                                                           {"SimpleColorMixEffect", Powerup::SimpleBomb}};
    for (const auto& [key, bomb] : colourMixes)
        c.MakeChip(key, -1, 0)->sceneObject()->AddBehaviour<ColorMixEffect>()->targetBomb = bomb;
    Append(items, c.Finish("mixes"));

    for (const char* key : {"JellyCrush", "BlockCrush", "BranchCrush", "WeedCrush", "StoneCrush"})
        c.MakeBurst(key);
    // The bubble goes when its clip ends, the lightning once an end is gone.
    c.Make("ScoreBubble")->AddBehaviour<ScoreBubble>();
    c.Make("Lightning")->AddBehaviour<Lightning>();
    Append(items, c.Finish("effects"));
    return items;
}
