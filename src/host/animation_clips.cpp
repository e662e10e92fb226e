/*
 * Keeps one table of clips by name for the whole process, filled from a folder of JSON files or by
 * code. LoadFolder parses each file and passes the clip to Add, which overwrites a clip of the
 * same name in place. Pointers from Find therefore survive an Add but may show new contents, which
 * the raised revision_ tells their holders.
 */
#include "host/animation_clips.h"

#include "host/data_file.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

namespace host {

namespace {

// std::less<> lets Find search with a string_view without building a string.
std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>>& Library() {
    static std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>> clips;
    return clips;
}

}  // namespace

bool AnimationClips::LoadFolder(const std::filesystem::path& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorted, the outcome is fixed: if a.json and b.json both name
    // their clip "Idle", b.json's stays.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        nlohmann::json j;
        if (!LoadJsonFile(f, maxDataFileBytes, j, error)) return false;
        AnimationClip clip;
        std::string why;
        // Clips from files before the faulty one remain in the library.
        if (!AnimationClip::FromJson(j, f.stem().string(), clip, why)) {
            error = f.string() + ": " + PrintableText(why);
            return false;
        }
        Add(std::move(clip));
    }
    return true;
}

void AnimationClips::Add(AnimationClip clip) {
    auto& lib = Library();
    ++revision_;
    auto it = lib.find(clip.name);
    if (it != lib.end()) {
        *it->second = std::move(clip);  // keeps pointers to it valid
        return;
    }
    // Copied first, because the move below leaves clip.name unspecified.
    std::string key = clip.name;
    lib.emplace(std::move(key), std::make_unique<AnimationClip>(std::move(clip)));
}

const AnimationClip* AnimationClips::Find(std::string_view name) {
    auto& lib = Library();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : it->second.get();
}

std::vector<std::string> AnimationClips::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Library()) out.push_back(k);
    return out;
}

void AnimationClips::Clear() {
    ++revision_;
    Library().clear();
}

}  // namespace host
