/*
 * Chooses the folder the game reads its data from. One function gathers the candidate places from
 * the command line, the environment and the build, and a separate search tests them in order, so
 * the search depends only on what it is handed and on the disk. The result carries a folder or a
 * one-line error, and an empty folder is what marks failure.
 */
#include "tools/assets_dir.h"

#include <array>
#include <cstdlib>
#include <system_error>

#include "host/application.h"

namespace {

// Every piece of the game's data, as the loaders read them.
constexpr std::array<std::string_view, 5> dataPieces{"art/manifest.json", "clips", "levels", "ui/strings.json",
                                                     "sorting_layers.json"};

// What is wrong with `dir` as a data folder, or "" when it holds the whole game's data.
// `whole`: check every piece, not only that it is a folder.
std::string WhatIsWrong(const std::filesystem::path& dir, bool whole) {
    // The error_code overloads keep a failing disk query from throwing: a path that cannot be
    // examined simply counts as absent.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        return std::filesystem::exists(dir, ec) ? "not a folder" : "no such folder";
    }
    if (!whole) return "";
    // Stops at the first missing piece, so a folder lacking both clips and levels is reported as
    // "no clips".
    for (std::string_view piece : dataPieces) {
        if (!std::filesystem::exists(dir / piece, ec)) return "no " + std::string(piece);
    }
    return "";
}

}  // namespace

AssetsDirSearch FindAssetsDir(const AssetsDirPlaces& places) {
    AssetsDirSearch search;
    // Builds one growing sentence: the first refusal writes the opening words, later ones are
    // joined with a comma.
    auto refuse = [&](std::string_view label, const std::filesystem::path& dir, const std::string& why) {
        search.error += search.error.empty() ? "no game data found: tried " : ", ";
        search.error += std::string(label) + dir.string() + " (" + why + ")";
    };
    // A folder the player names is theirs: another in its place would hide their mistake.
    const bool fromEnvironment = places.given.empty() && places.environment && !places.environment->empty();
    // `given` wins over the environment, and a CHIPFALL_DATA set to nothing counts as unset, so
    // the search moves on to the built-in places.
    if (!places.given.empty() || fromEnvironment) {
        const std::filesystem::path dir = fromEnvironment ? std::filesystem::path(*places.environment) : places.given;
        const std::string why = WhatIsWrong(dir, false);
        if (why.empty()) {
            search.dir = dir;
            return search;
        }
        refuse(fromEnvironment ? "CHIPFALL_DATA=" : "--assets ", dir, why);
        return search;
    }
    for (const std::filesystem::path& dir : {places.installed, places.sourceTree}) {
        if (dir.empty()) continue;
        const std::string why = WhatIsWrong(dir, true);
        if (why.empty()) {
            search.dir = dir;
            // The installed folder may have been refused before this one passed; its complaint
            // must not stay beside a success.
            search.error.clear();
            return search;
        }
        refuse("", dir, why);
    }
    // Still empty only when both places were empty and skipped, since each refused folder adds
    // text.
    if (search.error.empty()) search.error = "no game data found: this program knows no folder to look in";
    search.error += "; give --assets DIR or set CHIPFALL_DATA";
    return search;
}

AssetsDirPlaces ProgramAssetsDirPlaces(const std::filesystem::path& given) {
    AssetsDirPlaces places;
    places.given = given;
    if (const char* env = std::getenv("CHIPFALL_DATA")) places.environment = env;
    // With no program folder known, `installed` stays empty and the search skips it.
    if (const std::filesystem::path program = host::Application::ProgramFolder(); !program.empty())
        places.installed = (program / CHIPFALL_INSTALLED_DATA_DIR).lexically_normal();
#ifdef CHIPFALL_SOURCE_TREE_DATA_DIR
    places.sourceTree = CHIPFALL_SOURCE_TREE_DATA_DIR;
#endif
    return places;
}

bool ResolveAssetsDir(std::filesystem::path& assets, std::string& error) {
    AssetsDirSearch search = FindAssetsDir(ProgramAssetsDirPlaces(assets));
    // On failure `assets` keeps the caller's value; only `error` is written.
    if (!search.Ok()) {
        error = search.error;
        return false;
    }
    assets = search.dir;
    return true;
}

std::filesystem::path DefaultAssetsDir() { return FindAssetsDir(ProgramAssetsDirPlaces()).dir; }

std::vector<std::string> AssetsDirSearchOrder() {
    // Written by hand, so it has to follow any change to the order in FindAssetsDir.
    std::vector<std::string> order{"$CHIPFALL_DATA",
                                   std::string(CHIPFALL_INSTALLED_DATA_DIR) + " from the program's folder (installed)"};
#ifdef CHIPFALL_SOURCE_TREE_DATA_DIR
    order.push_back("the source tree's data/");
#endif
    return order;
}
