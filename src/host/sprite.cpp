/*
 * Resolves sprite names to art through one shared registry and fills that registry from a folder
 * of SVG files. LoadArt takes the manifest's entries first, then the loose SVGs whose names are
 * still unknown, measuring each drawing from its start tag and turning pixels or board cells into
 * world units. A Sprite holds only its name and looks it up on each call, so it may be created
 * before its art is loaded. Registering and clearing both raise the revision.
 */
#include "host/sprite.h"

#include "host/data_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <vector>
#include <sstream>

#include <nlohmann/json.hpp>

namespace host {

namespace {

// Map nodes stay put, so a pointer from Find survives the registration of other names. The
// transparent comparison lets Find search by string_view without building a string.
std::map<std::string, SpriteAsset, std::less<>>& Registry() {
    static std::map<std::string, SpriteAsset, std::less<>> registry;
    return registry;
}

// The first `count` numbers of attribute `name` in an SVG start tag (separated by spaces
// or commas; a unit such as "px" ends a number), or none when it is absent or shorter.
std::optional<std::vector<double>> AttributeNumbers(const std::string& tag, const std::string& name, int count) {
    const std::string key = name + "=\"";
    std::size_t at = 0;
    while ((at = tag.find(key, at)) != std::string::npos) {
        // The name must start the tag or follow whitespace: a search for width also hits the end
        // of stroke-width="2", which is passed over here.
        if (at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t') break;
        at += key.size();
    }
    if (at == std::string::npos) return std::nullopt;
    const std::size_t end = tag.find('"', at + key.size());
    std::istringstream in(tag.substr(at + key.size(), end - at - key.size()));
    std::vector<double> out;
    while (static_cast<int>(out.size()) < count) {
        while (in.peek() == ' ' || in.peek() == ',') in.get();
        double v = 0;
        // Too few numbers give none at all, so callers may index up to count - 1 without checking.
        if (!(in >> v)) return std::nullopt;
        out.push_back(v);
        while (std::isalpha(in.peek())) in.get();
    }
    return out;
}

// The width and height of an SVG: its width/height attributes, else its viewBox.
bool SvgSize(const std::filesystem::path& file, int& w, int& h) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;  // never wait on a pipe
    std::ifstream in(file);
    if (!in) return false;
    // Only the first 4096 bytes are read, so the <svg tag has to begin within them. The string is
    // then cut to what was really read, as a file may be shorter.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const auto svg = head.find("<svg");
    if (svg == std::string::npos) return false;
    const std::string tag = head.substr(svg, head.find('>', svg) - svg);
    double fw = AttributeNumbers(tag, "width", 1).value_or(std::vector<double>{0})[0];
    double fh = AttributeNumbers(tag, "height", 1).value_or(std::vector<double>{0})[0];
    // If either side is missing or not positive, both come from the viewBox, whose last two
    // numbers are width and height: "0 0 128 64" gives 128 by 64.
    if (fw <= 0 || fh <= 0) {
        if (auto box = AttributeNumbers(tag, "viewBox", 4)) {
            fw = (*box)[2];
            fh = (*box)[3];
        }
    }
    if (fw <= 0 || fh <= 0) return false;
    w = static_cast<int>(std::lround(fw));
    h = static_cast<int>(std::lround(fh));
    return true;
}

float Number(const nlohmann::json& j, float fallback) { return j.is_number() ? j.get<float>() : fallback; }

}  // namespace

const SpriteAsset* Sprite::asset() const { return Find(name_); }

Vector2 Sprite::size() const {
    const SpriteAsset* a = asset();
    return a ? Vector2{a->width, a->height} : Vector2{1, 1};
}

void Sprite::Register(SpriteAsset asset) {
    // The key is copied first because the assignment below moves the asset, name included, before
    // the map is indexed. An existing name is overwritten in place, so pointers already held to it
    // show the new art.
    std::string key = asset.name;
    ++registryRevision_;
    Registry()[key] = std::move(asset);
}

// The pointer refers into the registry and dangles after ClearRegistry, so it should not be kept
// across a reload.
const SpriteAsset* Sprite::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

std::vector<std::string> Sprite::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Registry()) out.push_back(k);
    return out;
}

void Sprite::ClearRegistry() {
    ++registryRevision_;
    Registry().clear();
}

bool Sprite::LoadArt(const std::filesystem::path& artDir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path manifest = artDir / "manifest.json";
    if (fs::exists(manifest, ec)) {
        nlohmann::json root;
        if (!LoadJsonFile(manifest, maxDataFileBytes, root, error)) return false;
        if (!root.is_object()) {
            error = manifest.string() + ": not a JSON object";
            return false;
        }
        // Either {"sprites": {...}} / {"sprites": [...]} or the name map itself.
        const nlohmann::json* list = root.contains("sprites") ? &root["sprites"] : &root;
        // Builds and registers one manifest entry. The entry may be a file name, an object with
        // optional fields, or anything else, which means name + ".svg" at the default scale.
        // Entries are registered as they are read, so those before a failing one stay registered
        // when LoadArt returns false.
        auto add = [&](const std::string& name, const nlohmann::json& e) -> bool {
            SpriteAsset a;
            a.name = name;
            std::string file = name + ".svg";
            if (e.is_string()) file = e.get<std::string>();
            else if (e.is_object() && e.contains("file") && e["file"].is_string()) file = e["file"].get<std::string>();
            a.file = artDir / file;
            if (!SvgSize(a.file, a.pixelWidth, a.pixelHeight)) {
                error = manifest.string() + ": sprite '" + PrintableText(name.substr(0, 80)) + "': " +
                        PrintableText(a.file.string().substr(0, 300)) + " is not a readable SVG";
                return false;
            }
            // Later settings win: unitsPerPixel over pixelsPerUnit, and a usable size over both.
            // With pixelsPerUnit 100, a drawing 128 pixels wide covers 1.28 world units. Values
            // that are not positive numbers are ignored.
            float upp = kDefaultUnitsPerPixel;
            if (e.is_object()) {
                if (e.contains("pixelsPerUnit") && Number(e["pixelsPerUnit"], 0) > 0)
                    upp = 1.0f / e["pixelsPerUnit"].get<float>();
                if (e.contains("unitsPerPixel") && Number(e["unitsPerPixel"], 0) > 0)
                    upp = e["unitsPerPixel"].get<float>();
            }
            a.width = static_cast<float>(a.pixelWidth) * upp;
            a.height = static_cast<float>(a.pixelHeight) * upp;
            if (e.is_object()) {
                const nlohmann::json* size = e.contains("size") ? &e["size"] : nullptr;
                // A pair is in board cells and may change the proportions: [2, 1] gives 1.4 by 0.7
                // world units. An array of another length is ignored and the per-pixel scale
                // stands.
                if (size && size->is_array() && size->size() == 2) {
                    a.width = Number((*size)[0], 0) * kCell;
                    a.height = Number((*size)[1], 0) * kCell;
                    if (a.width <= 0 || a.height <= 0) {
                        error = manifest.string() + ": sprite '" + PrintableText(name.substr(0, 80)) +
                                "': size must be two positive numbers";
                        return false;
                    }
                } else if (size && size->is_number()) {
                    // One number: the larger side, keeping the drawing's proportions.
                    const float s = size->get<float>() * kCell;
                    // For a 256 by 128 drawing and size 2, s is 1.4 and k is 1.4 / 256, giving 1.4
                    // by 0.7.
                    const float k = s / static_cast<float>(std::max(a.pixelWidth, a.pixelHeight));
                    a.width = static_cast<float>(a.pixelWidth) * k;
                    a.height = static_cast<float>(a.pixelHeight) * k;
                }
                if (e.contains("nine_slice")) a.nineSlice = Number(e["nine_slice"], 0);
                if (e.contains("tint") && e["tint"].is_boolean()) a.tint = e["tint"].get<bool>();
                if (e.contains("pivot") && e["pivot"].is_array() && e["pivot"].size() == 2) {
                    a.pivotX = Number(e["pivot"][0], 0.5f);
                    a.pivotY = Number(e["pivot"][1], 0.5f);
                }
            }
            Register(std::move(a));
            return true;
        };
        if (list->is_object()) {
            // "version" and "comment" are skipped because the name map may be the root itself,
            // where such keys sit beside the sprites. No sprite can therefore take these names in
            // the object form.
            for (const auto& [name, e] : list->items())
                if (name != "version" && name != "comment" && !add(name, e)) return false;
        } else if (list->is_array()) {
            for (const auto& e : *list) {
                if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
                    error = manifest.string() + ": every sprite entry needs a \"name\"";
                    return false;
                }
                if (!add(e["name"].get<std::string>(), e)) return false;
            }
        }
    }
    // Takes the folder's own files, not those of subfolders. A name already registered is skipped,
    // which keeps the manifest's sizes, and also keeps art from an earlier LoadArt unless
    // ClearRegistry ran in between. A file the manifest lists under a different name is registered
    // again under its own stem.
    for (const auto& entry : fs::directory_iterator(artDir, ec)) {
        if (entry.path().extension() != ".svg") continue;
        const std::string name = entry.path().stem().string();
        if (Find(name)) continue;
        SpriteAsset a;
        a.name = name;
        a.file = entry.path();
        // A loose file that cannot be measured is passed over, while the same failure in a
        // manifest entry ends the load.
        if (!SvgSize(a.file, a.pixelWidth, a.pixelHeight)) continue;
        a.width = static_cast<float>(a.pixelWidth) * kDefaultUnitsPerPixel;
        a.height = static_cast<float>(a.pixelHeight) * kDefaultUnitsPerPixel;
        Register(std::move(a));
    }
    // A folder that cannot be opened gives an empty iteration, so the loop above does nothing and
    // the reason is reported here.
    if (ec) {
        error = artDir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace host
