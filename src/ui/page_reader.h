#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/vector.h"

// Reads the interface as a player sees it: the buttons a click reaches now and the texts
// showing, in screen order (top to bottom, left to right), from the page manager's canvas.
class PageReader {
public:
    static std::vector<std::string> ButtonNames();
    static std::vector<std::string> Texts();
    // The screen point at the middle of the visible button `name`; none when no such button
    // can be clicked now.
    static std::optional<host::Vector2> ButtonPoint(std::string_view name);
};
