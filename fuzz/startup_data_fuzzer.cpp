// The data files the game reads as it starts: animation clips, sorting layers, the interface
// texts, the art manifest, the page table and a panel. The first byte picks the kind, the rest is the file. Every file
// must load or be refused with one clean line, never crash or hang.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "host/animation_clips.h"
#include "host/log.h"
#include "host/sorting_layers.h"
#include "host/sprite.h"
#include "ui/interface_loader.h"
#include "ui/ui_strings.h"

namespace {

// A page table of one page showing the one panel that the input gives.
constexpr const char* onePanelPages =
    R"({"version": 1, "defaultPage": "MainMenu", "panels": ["MainMenu"],)"
    R"( "pages": [{"name": "MainMenu", "panels": ["MainMenu"]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        host::Log::SetSink([](host::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    fuzz::ClearScratch();
    const auto& dir = fuzz::ScratchDir();
    const int kind = data[0] % 6;
    const char* names[] = {"clip.json", "sorting_layers.json", "strings.json", "manifest.json", "pages.json",
                           "panels/MainMenu.json"};
    const auto file = dir / names[kind];
    if (kind == 5) {
        std::filesystem::create_directories(dir / "panels");
        std::ofstream(dir / "pages.json") << onePanelPages;
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

    std::string error;
    bool ok = false;
    switch (kind) {
        case 0:
            ok = host::AnimationClips::LoadFolder(dir, error);
            host::AnimationClips::Clear();
            break;
        case 1:
            ok = host::SortingLayers::Load(file, error);
            host::SortingLayers::Reset();
            break;
        case 2:
            ok = UiStrings::Load(file, error);
            UiStrings::Clear();
            break;
        case 3:
            ok = host::Sprite::LoadArt(dir, error);
            host::Sprite::ClearRegistry();
            break;
        default: {
            const std::vector<InterfaceLoader::Fault> faults = InterfaceLoader::Check(dir);
            for (const InterfaceLoader::Fault& fault : faults) fuzz::CheckPrintable(InterfaceLoader::FormatFault(fault));
            ok = true;
            break;
        }
    }
    fuzz::Check(ok == error.empty(), "a refusal always says why");
    fuzz::CheckPrintable(error);
    return 0;
}
