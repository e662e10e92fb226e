#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/animation_clip.h"

namespace host {

// Every animation clip the game knows, by name: loaded from data/clips/*.json (one clip per
// file, named by its "name" or else the file name) or added by code.
class AnimationClips {
public:
    // Adds every clip of `folder`; false with the first file's fault (file: reason).
    static bool LoadFolder(const std::filesystem::path& folder, std::string& error);
    static void Add(AnimationClip clip);
    // The clip of that name, or nullptr. Pointers stay valid until Clear.
    static const AnimationClip* Find(std::string_view name);
    static std::vector<std::string> Names();
    static void Clear();
    // Raised by every Add and Clear: a clip found before may have other tracks since.
    static std::uint64_t Revision() { return revision_; }

private:
    static inline std::uint64_t revision_ = 0;
};

}  // namespace host
