#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/object.h"

// The fixed table of what a button of the interface data may call, by name. A button names
// its operation (and, for some, an argument: a page name, a web address); the loader refuses
// a name not in this table. The operation runs with the button's own object, so that
// behaviours on it (a level's button, the popup's play button) can be reached.
class ButtonOperations {
public:
    enum class Argument { None, Page, Url, Bool, Optional };

    struct Entry {
        std::string name;
        Argument argument = Argument::None;
        std::function<void(const std::string& argument, host::SceneObject* button)> call;
    };

    static const std::vector<Entry>& All();
    static const Entry* Find(std::string_view name);
    // Runs the operation; false for an unknown name.
    static bool Call(std::string_view name, const std::string& argument, host::SceneObject* button);
    // A click handler for a button of `button`'s object that calls the operation.
    static std::function<void()> Bind(std::string_view name, std::string argument, host::SceneObject* button);
};
