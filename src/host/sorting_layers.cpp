/*
 * Keeps one process-wide list of layer names, where a name's place in the list is its index. Load
 * checks a whole file before handing it to Set; Set, which Reset also goes through, swaps the list
 * and forgets the warnings given so far. Lookups scan the current list from the front, so an index
 * holds only until the next Set.
 */
#include "host/sorting_layers.h"

#include "host/data_file.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "host/log.h"

namespace host {

namespace {

std::vector<std::string> BuiltIn() {
    return {"Background", "Default", "Board", "Jelly", "Chips", "Blockers", "Effects", "Foreground", "Overlay"};
}

std::vector<std::string>& List() {
    static std::vector<std::string> names = BuiltIn();
    return names;
}

std::set<std::string, std::less<>>& Warned() {
    static std::set<std::string, std::less<>> warned;
    return warned;
}

}  // namespace

bool SortingLayers::Load(const std::filesystem::path& file, std::string& error) {
    nlohmann::json root;
    if (!LoadJsonFile(file, maxDataFileBytes, root, error)) return false;
    if (!root.is_object() || !root.contains("layers") || !root["layers"].is_array()) {
        error = file.string() + ": expected {\"layers\": [names]}";
        return false;
    }
    // Names gather in a local list, so a bad entry halfway leaves the current one as it was.
    // Duplicates pass; lookups then find the first.
    std::vector<std::string> names;
    for (const auto& n : root["layers"]) {
        if (!n.is_string()) {
            error = file.string() + ": every layer name must be a string";
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    if (std::find(names.begin(), names.end(), "Default") == names.end()) {
        error = file.string() + ": the list must hold \"Default\"";
        return false;
    }
    Set(std::move(names));
    return true;
}

void SortingLayers::Set(std::vector<std::string> names) {
    List() = std::move(names);
    Warned().clear();
}

void SortingLayers::Reset() { Set(BuiltIn()); }

const std::vector<std::string>& SortingLayers::Names() { return List(); }

bool SortingLayers::Contains(std::string_view name) {
    const auto& l = List();
    return std::find(l.begin(), l.end(), name) != l.end();
}

// With the built-in list, "Jelly" gives 3 and an unknown name gives 1, the place of "Default".
int SortingLayers::IndexOf(std::string_view name) {
    const auto& l = List();
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    // The insert succeeds only the first time a name is seen, so repeated lookups log once.
    if (Warned().insert(std::string(name)).second)
        Log::Warning("sorting layer '" + std::string(name) + "' does not exist; drawn as Default");
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == "Default") return static_cast<int>(i);
    // Reached only when the list lacks "Default", which Load refuses but Set accepts.
    return 0;
}

}  // namespace host
