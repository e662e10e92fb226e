#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {
class SceneObject;
}
class UIServer;

// Builds the interface from data/ui: the page table (pages.json) and one panel file per panel
// (panels/NAME.json), each a tree of widgets with their display behaviours and button
// bindings, under the page manager's object. Every fault is reported with file and field
// (an unknown widget type, field, operation or page, a text key missing in a language, a page
// listing an unknown panel); nothing is built when any is found. See data/ui/README.md.
class InterfaceLoader {
public:
    struct Fault {
        std::string file;
        std::string field;
        std::string message;
    };

    // Reads `uiDir` and builds every panel under `root`, whose UIServer receives the page
    // table. The panels are left hidden and their behaviours awake.
    static bool Build(const std::filesystem::path& uiDir, host::SceneObject* root, UIServer& server,
                      std::vector<Fault>& faults);
    // Only checks the files (the loader's checks without building anything lasting).
    static std::vector<Fault> Check(const std::filesystem::path& uiDir);
    static std::string FormatFault(const Fault& fault);
};
