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
#include "host/physics2d.h"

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

    host::GameObject* Make(const std::string& key) {
        host::GameObject* t = host::GameObject::CreateTemplate(key);
        pending_.push_back(t);
        return t;
    }

    // A chip template: the chip with its colour and power weight, and a collider covering its
    // cell so that a press on the board finds it.
    Chip* MakeChip(const std::string& key, int id, int powerId) {
        host::GameObject* t = Make(key);
        Chip* chip = t->AddComponent<Chip>();
        chip->id = id;
        chip->powerId = powerId;
        auto* collider = t->AddComponent<host::Collider2D>();
        collider->size = {cellSize, cellSize};
        return chip;
    }

    // A particle burst that removes itself once its particles have died out. It emits nothing
    // until its look gives it particles.
    host::GameObject* MakeBurst(const std::string& key) {
        host::GameObject* t = Make(key);
        auto* particles = t->AddComponent<host::ParticleSystem>();
        particles->duration = crushDuration;
        particles->startLifetime = crushLifetime;
        t->AddComponent<ParticleEffect>();
        return t;
    }

    std::vector<ContentAssistantItem> Finish(const std::string& category) {
        std::vector<ContentAssistantItem> items;
        for (host::GameObject* t : pending_) {
            if (decorate_) decorate_(t, t->name());
            items.push_back({t, category});
        }
        pending_.clear();
        return items;
    }

    static constexpr float cellSize = 0.7f;

private:
    const TemplateDecorator& decorate_;
    std::vector<host::GameObject*> pending_;
};

void Append(std::vector<ContentAssistantItem>& to, std::vector<ContentAssistantItem> items) {
    for (auto& i : items) to.push_back(std::move(i));
}

}  // namespace

std::vector<ContentAssistantItem> BuildTemplateCatalogue(const TemplateDecorator& decorate) {
    std::vector<ContentAssistantItem> items;
    Catalogue c(decorate);

    {
        host::GameObject* t = c.Make("SlotEmpty");
        t->AddComponent<Slot>()->gravity = true;
        t->AddComponent<SlotForChip>();
        t->AddComponent<SlotGravity>();
    }
    c.Make("SugarDrop");    // the exit mark under a sugar exit cell
    c.Make("ShineEffect");  // the mark at both ends of a teleport
    {
        host::GameObject* t = c.Make("Jelly");
        t->AddComponent<Jelly>()->sprites = {"jelly_1", "jelly_2", "jelly_3"};
    }
    {
        host::GameObject* t = c.Make("Block");
        t->AddComponent<Block>()->sprites = {"block_1", "block_2", "block_3"};
    }
    c.Make("Weed")->AddComponent<Weed>();
    c.Make("Branch")->AddComponent<Branch>();
    c.Make("Wall")->AddComponent<Wall>();
    Append(items, c.Finish("board"));

    for (int id = 0; id < 6; ++id) c.MakeChip("SimpleChip" + colourNames[id], id, 0)->gameObject()->AddComponent<SimpleChip>();
    c.MakeChip("Stone", -1, 0)->gameObject()->AddComponent<StoneChip>();
    {
        Chip* sugar = c.MakeChip("Sugar", -1, 0);
        // Bombs and mixes pass the sugar drop by; it makes itself destroyable at the exit.
        sugar->destroyable = false;
        sugar->gameObject()->AddComponent<SugarChip>();
    }
    Append(items, c.Finish("chips"));

    for (int id = 0; id < 6; ++id) {
        c.MakeChip("SimpleBomb" + colourNames[id], id, simpleBombPower)->gameObject()->AddComponent<SimpleBomb>();
        c.MakeChip("CrossBomb" + colourNames[id], id, crossBombPower)->gameObject()->AddComponent<CrossBomb>();
        Chip* chip = c.MakeChip("ColorBomb" + colourNames[id], id, colorBombPower);
        chip->gameObject()->AddComponent<ColorBomb>()->color = Chip::colors[static_cast<std::size_t>(id)];
    }
    Append(items, c.Finish("powerups"));

    // Bomb-mix effects: a colourless chip with one effect behaviour each.
    c.MakeChip("CrossCrossMixEffect", -1, 0)->gameObject()->AddComponent<CrossCrossMixEffect>();
    c.MakeChip("SimpleSimpleMixEffect", -1, 0)->gameObject()->AddComponent<SimpleSimpleMixEffect>();
    c.MakeChip("SimpleCrossMixEffect", -1, 0)->gameObject()->AddComponent<SimpleCrossMixEffect>();
    const std::pair<const char*, Powerup> colourMixes[] = {{"ColorColorMixEffect", Powerup::ColorBomb},
                                                           {"CrossColorMixEffect", Powerup::CrossBomb},
                                                           {"SimpleColorMixEffect", Powerup::SimpleBomb}};
    for (const auto& [key, bomb] : colourMixes)
        c.MakeChip(key, -1, 0)->gameObject()->AddComponent<ColorMixEffect>()->targetBomb = bomb;
    Append(items, c.Finish("mixes"));

    for (const char* key : {"JellyCrush", "BlockCrush", "BranchCrush", "WeedCrush", "StoneCrush"})
        c.MakeBurst(key);
    // The bubble goes when its clip ends, the lightning once an end is gone.
    c.Make("ScoreBubble")->AddComponent<ScoreBubble>();
    c.Make("Lightning")->AddComponent<Lightning>();
    Append(items, c.Finish("effects"));
    return items;
}
