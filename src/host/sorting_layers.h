#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The ordered list of 2D drawing layers, back to front. Loaded from data/sorting_layers.json
// (`{"layers": ["Background", "Default", ...]}`); until then a built-in list that matches it.
class SortingLayers {
public:
    // Replaces the list with the file's; false (list unchanged) with a reason on failure.
    static bool Load(const std::filesystem::path& file, std::string& error);
    static void Set(std::vector<std::string> names);
    // Back to the built-in list.
    static void Reset();
    static const std::vector<std::string>& Names();
    // Position of `name` in the list; an unknown name counts as "Default" (warned once).
    static int IndexOf(std::string_view name);
    static bool Contains(std::string_view name);
};

}  // namespace host
