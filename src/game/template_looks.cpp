/*
 * Turns bare templates into drawable ones by matching their key and adding renderers, clips and
 * particles to them and to new children. LoadTemplateLooks fills the sprite, layer and clip
 * registries, from disk on the first call for a folder and from a process-wide cache after that.
 * DecorateTemplate tries the coloured chips and bombs first, then a chain of single keys, and
 * builds each look from the small helpers above it. The helpers store art, layer and clip names as
 * plain strings, so a name must match its registry entry exactly. AddBackdrop stands apart and
 * makes live scene objects, not templates.
 */
#include "game/template_looks.h"

#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "chips/chip_animation_event.h"
#include "game/backdrop_fit.h"
#include "game/board_frame.h"
#include "game/slot_look.h"
#include "host/animation.h"
#include "host/animation_clips.h"
#include "host/camera.h"
#include "host/line_renderer.h"
#include "host/object.h"
#include "host/particle_system.h"
#include "host/sorting_layers.h"
#include "host/sprite.h"
#include "host/sprite_renderer.h"
#include "host/text_mesh.h"
#include "host/trail_renderer.h"
#include "ui/background_scaler.h"
#include "ui/set_sorting_layer.h"

namespace {

using host::Color;
using host::SceneObject;
using host::Vector3;

// Must match the catalogue's spelling and order: index 3 is "Yellow" there too, and it also picks
// the art suffix and the glow here.
const std::array<std::string_view, 6> colourNames{"Red", "Green", "Blue", "Yellow", "Purple", "Orange"};
const std::array<std::string_view, 6> artColours{"red", "green", "blue", "yellow", "purple", "orange"};
// Bright twins of the chip colours, for glows, beams and trails.
const std::array<Color, 6> glowColours{{{1.0f, 0.35f, 0.35f, 1},
                                        {0.35f, 1.0f, 0.4f, 1},
                                        {0.35f, 0.75f, 1.0f, 1},
                                        {1.0f, 0.92f, 0.3f, 1},
                                        {0.95f, 0.4f, 1.0f, 1},
                                        {1.0f, 0.62f, 0.25f, 1}}};

// The parent is set before the position, so `local` is an offset from the parent. Clip tracks find
// children by name through ResolvePath, so renaming a child breaks the tracks that name it.
SceneObject* Child(SceneObject* parent, const std::string& name, Vector3 local = {}) {
    SceneObject* c = SceneObject::CreateTemplate(name);
    c->SetParent(parent, false);
    c->SetLocalPosition(local);
    return c;
}

host::SpriteRenderer* Sprite(SceneObject* go, const std::string& art, const std::string& layer, int order,
                             Color colour = Color::White()) {
    auto* r = go->AddBehaviour<host::SpriteRenderer>();
    r->sprite = art;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    r->color = colour;
    return r;
}

// With no default clip, or with autoplay off, nothing starts on enable: Animation::OnEnabled needs
// both. Such a clip waits until it is played by name.
host::Animation* Clips(SceneObject* go, const std::string& defaultClip = {}, bool autoplay = false) {
    auto* a = go->AddBehaviour<host::Animation>();
    a->clip = defaultClip;
    a->playAutomatically = autoplay;
    return a;
}

// The clips of a chip, with the hand-over that events placed in them call by name.
host::Animation* ChipClips(SceneObject* go, const std::string& defaultClip = {}, bool autoplay = false) {
    host::Animation* a = Clips(go, defaultClip, autoplay);
    go->AddBehaviour<ChipAnimationEvent>();
    return a;
}

// Works on a copy, so the shared glow colours keep their own alpha.
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// A burst of particles of `art` from the object's centre. An object that has a particle system
// already (a crush effect's template) gets this look on it: ParticleEffect reads the first.
host::ParticleSystem* Burst(SceneObject* go, const std::string& art, int count, Color colour, float speedMin,
                            float speedMax, float sizeMin, float sizeMax, float life, float gravity = 0) {
    // Reusing the system matters for the crush templates, which MakeBurst has already given one.
    // It also means a second Burst on the same object would overwrite the first, so each extra
    // layer of particles needs a child of its own.
    auto* ps = go->GetBehaviour<host::ParticleSystem>();
    if (!ps) ps = go->AddBehaviour<host::ParticleSystem>();
    ps->texture = art;
    // Replaces the 0.3 seconds set by MakeBurst. The whole count leaves at time 0, so a short
    // emission is enough.
    ps->duration = 0.05f;
    ps->bursts = {{0, count}};
    ps->startLifetime = life;
    // Spreads the lifetimes so that the particles do not all vanish together: a life of 0.5 gives
    // 0.3 to 0.5 seconds.
    ps->startLifetimeMin = life * 0.6f;
    ps->startSpeed = {speedMin, speedMax};
    ps->startSize = {sizeMin, sizeMax};
    ps->startRotation = {0, 360};
    ps->rotationSpeed = {-240, 240};
    ps->startColor = colour;
    // Ends on the same colour at zero alpha, so particles fade out without shifting hue.
    ps->endColor = WithAlpha(colour, 0);
    ps->endSizeMultiplier = 0.6f;
    ps->gravity = gravity;
    ps->drag = 1.5f;
    ps->radius = 0.12f;
    ps->sortingLayerName = "Effects";
    return ps;
}

// The parts every chip-like template shares: the art on the object itself, a glow under it
// for the hint's flash, a faint trail for falls (its sorting follows the chip to the
// foreground when it pops), and the clips.
void ChipLook(SceneObject* t, const std::string& art, Color glow) {
    // Within the "Chips" layer the orders stack the parts: trail at -2, glow at -1, art at 0. A
    // part added between them needs an order that keeps this stack.
    Sprite(t, art, "Chips", 0);
    SceneObject* g = Child(t, "Glow");
    // Starts fully clear, so the glow stays unseen until something raises its alpha.
    Sprite(g, "hint", "Chips", -1, WithAlpha(Color::White(), 0));
    SceneObject* trail = Child(t, "Trail");
    auto* tr = trail->AddBehaviour<host::TrailRenderer>();
    tr->SetTime(0.12f);
    tr->startWidth = 0.42f;
    tr->endWidth = 0.05f;
    tr->startColor = WithAlpha(glow, 0.28f);
    tr->endColor = WithAlpha(glow, 0);
    tr->SetMinVertexDistance(0.04f);
    tr->sortingLayerName = "Chips";
    tr->sortingOrder = -2;
    // Repeats the layer and order given to the renderer above; change the two together, or the
    // trail has two different places to sort at.
    auto* layer = trail->AddBehaviour<SetSortingLayer>();
    layer->type = SortingLayerType::Trail;
    layer->sortingLayerName = "Chips";
    layer->sortingOrder = -2;
    ChipClips(t);
}

// The burst children of a bomb: hidden (clear) until its clip lights them.
void BombBurst(SceneObject* t, Color glow) {
    Sprite(Child(t, "Blast"), "explosion", "Effects", 2, WithAlpha(Color::White(), 0));
    Sprite(Child(t, "Ring"), "ring", "Effects", 1, WithAlpha(glow, 0));
}

// Both beams use the same art, and the upright one is only turned by 90 degrees about z. As with
// the other bursts, everything starts clear.
void CrossBurst(SceneObject* t, Color glow) {
    Sprite(Child(t, "BeamH"), "crossbeam", "Effects", 2, WithAlpha(glow, 0));
    SceneObject* v = Child(t, "BeamV");
    v->SetLocalAngles({0, 0, 90});
    Sprite(v, "crossbeam", "Effects", 2, WithAlpha(glow, 0));
    Sprite(Child(t, "Ring"), "ring", "Effects", 1, WithAlpha(glow, 0));
}

// Orders 5 and 4 put a mix above the bomb bursts, which use 1 and 2 on the same layer, with the
// ring just under the art.
void MixLook(SceneObject* t, const std::string& art, const std::string& clip, bool autoplay) {
    Sprite(t, art, "Effects", 5);
    Sprite(Child(t, "Ring"), "ring", "Effects", 4, WithAlpha(Color{1, 0.95f, 0.7f, 1}, 0));
    ChipClips(t, clip, autoplay);
}

// Compares whole keys, so "SimpleColorMixEffect" matches nothing here and returns false, which
// sends DecorateTemplate on to its own chain. "CrossBombGreen" matches at index 1 and gets
// "crossbomb_green" with the second glow colour.
bool DecorateColoured(SceneObject* t, const std::string& key) {
    for (std::size_t i = 0; i < colourNames.size(); ++i) {
        const std::string colour(colourNames[i]);
        const std::string art(artColours[i]);
        const Color glow = glowColours[i];
        if (key == "SimpleChip" + colour) {
            ChipLook(t, "chip_" + art, glow);
            return true;
        }
        if (key == "SimpleBomb" + colour) {
            ChipLook(t, "bomb_" + art, glow);
            BombBurst(t, glow);
            return true;
        }
        if (key == "CrossBomb" + colour) {
            ChipLook(t, "crossbomb_" + art, glow);
            CrossBurst(t, glow);
            return true;
        }
        if (key == "ColorBomb" + colour) {
            ChipLook(t, "colorbomb_" + art, glow);
            // The children carry the same names as those of a simple bomb, so tracks for "Ring"
            // and "Blast" resolve on both; only the blast's art differs.
            Sprite(Child(t, "Ring"), "ring", "Effects", 1, WithAlpha(glow, 0));
            Sprite(Child(t, "Blast"), "star_particle", "Effects", 2, WithAlpha(Color::White(), 0));
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// What the looks of one assets folder drew from its files: read once per process, so that a
// simulator playing thousands of games touches the disk for the first only.
struct LoadedLooks {
    std::vector<host::SpriteAsset> sprites;
    std::vector<std::string> layers;
    std::vector<host::AnimationClip> clips;
};

// Built on the first call and kept until the process ends. A folder's entry is never dropped, so
// files changed on disk later are not seen.
std::map<std::filesystem::path, LoadedLooks>& LoadedFolders() {
    static std::map<std::filesystem::path, LoadedLooks> folders;
    return folders;
}

// The art must load, while the layers file and the clips folder may be absent: the layers are then
// reset and the clip registry stays empty. A file that is present but fails to load still makes
// the whole read fail.
bool ReadLooks(const std::filesystem::path& assets, std::string& error) {
    host::Sprite::ClearRegistry();
    if (!host::Sprite::LoadArt(assets / "art", error)) return false;
    const std::filesystem::path layers = assets / "sorting_layers.json";
    if (std::filesystem::exists(layers)) {
        if (!host::SortingLayers::Load(layers, error)) return false;
    } else {
        host::SortingLayers::Reset();
    }
    // Cleared even when there is no clips folder, so that clips of a folder loaded earlier do not
    // linger.
    host::AnimationClips::Clear();
    const std::filesystem::path clips = assets / "clips";
    if (std::filesystem::exists(clips) && !host::AnimationClips::LoadFolder(clips, error)) return false;
    return true;
}

}  // namespace

bool LoadTemplateLooks(const std::filesystem::path& assets, std::string& error) {
    // Normalising makes "assets/./" and "assets/" share one entry. It works on the text alone, so
    // a relative and an absolute path to the same folder are cached apart.
    const std::filesystem::path key = assets.lexically_normal();
    auto& folders = LoadedFolders();
    auto it = folders.find(key);
    if (it == folders.end()) {
        // Returns before anything is cached, so a folder that failed is read from disk again on
        // the next call.
        if (!ReadLooks(assets, error)) return false;
        LoadedLooks looks;
        // Copies the assets out of the registry, because a later ClearRegistry would otherwise
        // take them away.
        for (const std::string& name : host::Sprite::Names()) looks.sprites.push_back(*host::Sprite::Find(name));
        looks.layers = host::SortingLayers::Names();
        for (const std::string& name : host::AnimationClips::Names())
            looks.clips.push_back(*host::AnimationClips::Find(name));
        folders.emplace(key, std::move(looks));
        return true;
    }
    // The registries may have been changed since (tests add clips of their own): put back
    // exactly what the folder holds.
    host::Sprite::ClearRegistry();
    // Registers the copies in the order Names() gave them, without opening a file.
    for (const host::SpriteAsset& sprite : it->second.sprites) host::Sprite::Register(sprite);
    host::SortingLayers::Set(it->second.layers);
    host::AnimationClips::Clear();
    for (const host::AnimationClip& clip : it->second.clips) host::AnimationClips::Add(clip);
    return true;
}

// Run this after the template's behaviours are in place, or Burst will not find the crush
// template's particle system. Calling it twice on one template would add a second set of renderers
// and children.
void DecorateTemplate(SceneObject* t, const std::string& key) {
    if (!t) return;
    if (DecorateColoured(t, key)) return;
    if (key == "SlotEmpty") {
        Sprite(t, "slot", "Board", 0);
        // A template has no cell position yet, so the choice between the two cell arts is left to
        // each copy's first frame.
        t->AddBehaviour<SlotLook>();
    } else if (key == "SugarDrop") {
        Sprite(t, "sugar_exit", "Board", 1);
    } else if (key == "ShineEffect") {
        Sprite(t, "shine", "Effects", 0);
    } else if (key == "Jelly") {
        Sprite(t, "jelly_1", "Jelly", 0);
    } else if (key == "Block") {
        // Starts on the last of the three sprites the catalogue gives Block, whereas the jelly
        // starts on its first.
        Sprite(t, "block_3", "Blockers", 0);
        Clips(t);
    } else if (key == "Weed") {
        Sprite(t, "weed", "Blockers", 0);
    } else if (key == "Branch") {
        Sprite(t, "branch", "Blockers", 1);
    } else if (key == "Wall") {
        Sprite(t, "wall", "Blockers", 5);
    } else if (key == "Stone") {
        // Has the art and clips of a chip but neither glow nor trail, so it does not go through
        // ChipLook.
        Sprite(t, "stone", "Chips", 0);
        ChipClips(t);
    } else if (key == "Sugar") {
        ChipLook(t, "sugar", Color{1, 0.8f, 0.9f, 1});
    } else if (key == "CrossCrossMixEffect") {
        // Autoplay starts the clip as soon as a copy is enabled, so whoever makes the mix need not
        // play it.
        MixLook(t, "mix_crosscross", "CrossCrossMix", true);
    } else if (key == "SimpleCrossMixEffect") {
        MixLook(t, "mix_simplecross", "SimpleCrossMix", true);
    } else if (key == "SimpleSimpleMixEffect") {
        MixLook(t, "mix_simplesimple", "SimpleSimpleMix", true);
    } else if (key == "ColorColorMixEffect") {
        // The three colour mixes share the "ColorMix" clip and differ only in their art, so an
        // edit to that clip changes all three.
        MixLook(t, "mix_colorcolor", "ColorMix", true);
    } else if (key == "CrossColorMixEffect") {
        MixLook(t, "mix_crosscolor", "ColorMix", true);
    } else if (key == "SimpleColorMixEffect") {
        MixLook(t, "mix_simplecolor", "ColorMix", true);
    } else if (key == "JellyCrush") {
        Burst(t, "jelly_blob", 7, Color{1, 0.55f, 0.85f, 1}, 1.2f, 2.6f, 0.12f, 0.26f, 0.5f, 3);
        // The child's particles live no longer than the root's, 0.45 against 0.5 seconds here.
        // Keep it so in every crush look, since ParticleEffect goes by the root's system.
        Burst(Child(t, "Puff"), "puff", 3, Color{1, 0.6f, 0.85f, 0.7f}, 0.2f, 0.6f, 0.35f, 0.6f, 0.45f);
    } else if (key == "BlockCrush") {
        Burst(t, "shard", 9, Color{0.8f, 0.93f, 1, 1}, 1.5f, 3.2f, 0.12f, 0.26f, 0.55f, 6);
        Burst(Child(t, "Sparks"), "spark", 4, Color{1, 1, 1, 1}, 0.6f, 1.6f, 0.12f, 0.24f, 0.35f);
    } else if (key == "BranchCrush") {
        Burst(t, "twig", 5, Color::White(), 1.2f, 2.4f, 0.16f, 0.3f, 0.55f, 5);
        Burst(Child(t, "Leaves"), "leaf", 6, Color::White(), 0.8f, 2.0f, 0.14f, 0.26f, 0.55f, 2);
    } else if (key == "WeedCrush") {
        Burst(t, "leaf", 8, Color::White(), 1.0f, 2.4f, 0.14f, 0.28f, 0.55f, 3);
        Burst(Child(t, "Puff"), "puff", 3, Color{0.56f, 0.88f, 0.35f, 0.7f}, 0.2f, 0.6f, 0.35f, 0.6f, 0.45f);
    } else if (key == "StoneCrush") {
        Burst(t, "pebble", 8, Color::White(), 1.2f, 2.8f, 0.12f, 0.24f, 0.55f, 6);
        Burst(Child(t, "Puff"), "puff", 3, Color{0.72f, 0.74f, 0.8f, 0.7f}, 0.2f, 0.6f, 0.35f, 0.6f, 0.45f);
    } else if (key == "ScoreBubble") {
        // The clip moves the body, so the bubble itself keeps the place it was scored at.
        SceneObject* body = Child(t, "Body");
        auto* text = body->AddBehaviour<host::TextMesh>();
        text->characterSize = 0.3f;
        text->bold = true;
        text->outline = 0.1f;
        text->outlineColor = Color{0.1f, 0.05f, 0.2f, 0.8f};
        text->sortingLayerName = "Foreground";
        text->sortingOrder = 10;
        // Sits on the bubble, not on the body, so its tracks must name "Body" to move the text.
        Clips(t, "ScoreBubbleRise", true);
    } else if (key == "Lightning") {
        // Equal widths at both ends keep the bolt even along its length.
        auto* line = t->AddBehaviour<host::LineRenderer>();
        line->texture = "lightning";
        line->startWidth = 0.16f;
        line->endWidth = 0.16f;
        line->sortingLayerName = "Effects";
        line->sortingOrder = 8;
        Clips(t);
    }
}

// Without a current camera that has an object, neither the backdrop nor the frame is made.
void AddBackdrop() {
    host::Camera* camera = host::Camera::current;
    if (!camera || !camera->sceneObject()) return;
    SceneObject* holder = SceneObject::Create("Backdrop");
    holder->SetParent(camera->sceneObject(), false);
    // Pushes the art 20 units along the camera's own z axis; as a child it follows the camera
    // wherever that moves.
    holder->SetLocalPosition({0, 0, 20});
    Sprite(holder, "background", "Background", 0);
    holder->AddBehaviour<BackdropFit>();
    holder->AddBehaviour<BackgroundScaler>()->targetCamera = camera;

    SceneObject* frame = SceneObject::Create("BoardFrame");
    // Unlike the backdrop, the frame has no parent, so it stays put when the camera moves. Order
    // -10 keeps it under the cells, which draw at 0 on the same layer.
    host::SpriteRenderer* r = Sprite(frame, "board_frame", "Board", -10);
    r->sliced = true;
    r->visible = false;
    frame->AddBehaviour<BoardFrame>();
}
