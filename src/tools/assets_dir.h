#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Finds the game's data folder (art, clips, levels, interface texts) when the program starts,
// so the same program runs from its build folder, from an installed package and on a
// designer's own folder.

// The places to look, in order.
struct AssetsDirPlaces {
    std::filesystem::path given;               // --assets DIR; empty when not given
    std::optional<std::string> environment;    // CHIPFALL_DATA, when set
    std::filesystem::path installed;           // the data installed beside the program
    std::filesystem::path sourceTree;          // the source tree's data/; empty in an installed build
};

// What a search found.
struct AssetsDirSearch {
    std::filesystem::path dir;  // the data folder; empty when none was found
    std::string error;          // then: one line naming every place tried and what was wrong there
    bool Ok() const { return !dir.empty(); }
};

// The first place that holds the game's data. A folder the player names (--assets, else a
// non-empty CHIPFALL_DATA) is the only place tried: it must be a folder, and its pieces are
// checked by whatever reads them. The installed and the source-tree folders must hold every
// piece of the game's data, or the search goes on to the next.
AssetsDirSearch FindAssetsDir(const AssetsDirPlaces& places);

// This program's places: `given`, CHIPFALL_DATA, ../share/chipfall from the program's folder
// and, in a build that is not installed, the source tree's data/.
AssetsDirPlaces ProgramAssetsDirPlaces(const std::filesystem::path& given = {});

// Replaces an empty `assets` with the folder this program finds, and checks a given one; false
// with the search's one-line error.
bool ResolveAssetsDir(std::filesystem::path& assets, std::string& error);

// The folder this program finds with nothing given; empty when there is none.
std::filesystem::path DefaultAssetsDir();

// The places this program looks in when no --assets is given, in order, as the help names them.
std::vector<std::string> AssetsDirSearchOrder();
