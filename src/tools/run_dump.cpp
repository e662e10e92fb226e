/*
 * Builds the JSON state line of a run by reading the live game objects through their global `main`
 * pointers. RunDump assembles the whole, with helpers for the session, board, settings and advert;
 * where the object behind one of those helpers or the page name is absent, the value is null or
 * empty, or the key is left out. The JSON type is the ordered one, so keys print in the order the
 * code adds them. Collecting the sounds takes them from the audio assistant, so a dump is not a
 * pure read.
 */
#include "tools/run_dump.h"

#include "input/board_cursor.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "audio/audio_assistant.h"
#include "board/block.h"
#include "board/branch.h"
#include "board/field.h"
#include "board/field_assistant.h"
#include "board/jelly.h"
#include "board/slot.h"
#include "board/weed.h"
#include "editor/editor_screen.h"
#include "chips/bomb_mix_effect.h"
#include "chips/chip.h"
#include "chips/chip_kind.h"
#include "host/house_adverts.h"
#include "host/settings_store.h"
#include "ui/page_reader.h"
#include "host/clock.h"
#include "session/session_assistant.h"
#include "ui/ui_server.h"

namespace {

using json = nlohmann::ordered_json;

// Times and fractions are printed to the millisecond: enough to read, and the same on every
// machine whatever the float's last bits.
double Rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

// typeid on a reference to a polymorphic object gives the class of the object itself, not
// Behaviour. The demangler allocates its result with malloc, hence std::free as the deleter; if it
// fails, the raw mangled name is returned.
std::string ClassName(const host::Behaviour& b) {
    const char* mangled = typeid(b).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

// Gives JSON null when no session exists, so the "session" key is still present in the dump.
json SessionJson() {
    const SessionAssistant* s = SessionAssistant::main;
    if (!s) return nullptr;
    return json{{"score", s->score.get()},
                {"movesCount", s->movesCount.get()},
                {"timeLeft", Rounded(s->timeLeft)},
                {"eventCount", s->eventCount},
                {"swapEvent", s->swapEvent},
                {"animate", s->animate},
                {"matching", s->matching},
                {"gravity", s->gravity},
                {"isPlaying", s->isPlaying},
                {"reachedTheTarget", s->reachedTheTarget},
                {"outOfLimit", s->outOfLimit},
                {"countOfEachTargetCount", s->countOfEachTargetCount},
                {"colorMask", s->colorMask},
                {"targetSugarDropsCount", s->targetSugarDropsCount}};
}

// The concrete type is found by trying casts in turn. Only Block carries a level of its own here;
// other kinds report 1, so a reader can treat "level" as present whenever the block is not null.
json BlockJson(const BlockInterface* b) {
    if (!b) return nullptr;
    if (auto* block = dynamic_cast<const Block*>(b)) return json{{"kind", "Block"}, {"level", block->level}};
    if (dynamic_cast<const Weed*>(b)) return json{{"kind", "Weed"}, {"level", 1}};
    if (dynamic_cast<const Branch*>(b)) return json{{"kind", "Branch"}, {"level", 1}};
    return json{{"kind", ClassName(*b)}, {"level", 1}};
}

json ChipJson(const Chip* c) {
    if (!c) return nullptr;
    return json{{"kind", ChipKindName(*c)}, {"chipType", c->chipType}, {"id", c->id}, {"powerId", c->powerId}};
}

// Cells are listed row by row from y = 0, x rising fastest. Positions without a slot are skipped,
// so the array can be shorter than width times height: a 9 x 9 board with two holes gives 79
// entries. Readers must use each cell's own x and y, not its index.
json BoardJson() {
    const FieldAssistant* fa = FieldAssistant::main;
    if (!fa || !fa->field) return nullptr;
    const int w = fa->field->width;
    const int h = fa->field->height;
    json cells = json::array();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Slot* slot = fa->GetSlot(x, y);
            if (!slot) continue;
            const Jelly* jelly = slot->GetJelly();
            cells.push_back(json{{"x", x},
                                 {"y", y},
                                 {"chip", ChipJson(slot->GetChip())},
                                 {"block", BlockJson(slot->GetBlock())},
                                 {"jelly", jelly ? jelly->level : 0}});
        }
    }
    return json{{"width", w}, {"height", h}, {"cells", std::move(cells)}};
}

json SettingsJson() {
    json out = json::object();
    // The store's keys come sorted and unique: appended in order, without the ordered object's
    // search for an existing key on every insertion.
    auto& members = static_cast<std::vector<std::pair<const std::string, json>>&>(out.get_ref<json::object_t&>());
    // Reserved up front so that appending does not reallocate the members while they are being
    // built.
    members.reserve(host::SettingsStore::All().size());
    for (const auto& [key, value] : host::SettingsStore::All()) {
        // Integers stay whole and floats are rounded like the other fractions. Whatever is neither
        // must be a string, as std::get throws on another type.
        if (auto* i = std::get_if<int>(&value)) members.emplace_back(key, *i);
        else if (auto* f = std::get_if<float>(&value)) members.emplace_back(key, Rounded(*f));
        else members.emplace_back(key, std::get<std::string>(value));
    }
    return out;
}

// The advert on the screen, if any.
json AdvertJson() {
    const auto on = host::HouseAdverts::OnScreen();
    if (!on) return nullptr;
    const bool video = on->kind == host::HouseAdKind::RewardedVideo;
    // The network is made a one-character string because a bare char would be written as a number.
    return json{{"network", std::string(1, on->network)},
                {"kind", video ? "RewardedVideo" : "Interstitial"},
                {"secondsLeft", Rounded(host::HouseAdverts::SecondsLeft())},
                {"watched", host::HouseAdverts::Watched()},
                {"canClose", host::HouseAdverts::CanClose()}};
}

}  // namespace

// The kind behaviour is looked up before the mix effect, so an object carrying both is named after
// its kind.
std::string ChipKindName(const Chip& chip) {
    const host::SceneObject* go = chip.sceneObject();
    if (!go) return "";
    if (const ChipKind* kind = go->GetBehaviour<ChipKind>()) return ClassName(*kind);
    if (const BombMixEffect* mix = go->GetBehaviour<BombMixEffect>()) return ClassName(*mix);
    return "";
}

nlohmann::ordered_json RunDump() {
    // Taken before the dump object is built, and each name is moved out of the returned list.
    // Without an audio assistant the array stays empty.
    json sounds = json::array();
    if (AudioAssistant::main)
        for (std::string& name : AudioAssistant::main->TakeSounded()) sounds.push_back(std::move(name));
    json dump{{"frame", host::Clock::frameCount()},
              {"time", Rounded(host::Clock::realTime())},
              {"page", UIServer::main ? UIServer::main->currentPage : std::string()},
              {"session", SessionJson()},
              {"board", BoardJson()},
              {"sounds", std::move(sounds)},
              {"settings", SettingsJson()}};
    // Only while an advert covers the screen.
    if (json advert = AdvertJson(); !advert.is_null()) dump["advert"] = std::move(advert);
    // The screen as a player reads it: what a click reaches and what is written.
    dump["buttons"] = PageReader::ButtonNames();
    dump["texts"] = PageReader::Texts();
    // The key exists only while an editor screen does, so its absence tells a reader that the run
    // is not in the editor.
    if (EditorScreen::main) dump["editor"] = EditorScreen::main->Dump();
    // The keyboard's cursor, while it shows.
    if (BoardCursor* cursor = BoardCursor::main; cursor && cursor->shown && BoardCursor::TakesKeys())
        dump["cursor"] = {{"x", cursor->x}, {"y", cursor->y}, {"holding", cursor->holding}};
    return dump;
}
