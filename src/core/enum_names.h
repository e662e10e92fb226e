#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// Names of the game's enumerations whose values count up from 0 in the order of a name table.
class EnumNames {
public:
    // The name of `value` in `names`; "" for a value outside the table.
    template <class E, std::size_t N>
    static std::string_view Of(const std::array<std::string_view, N>& names, E value) {
        const auto i = static_cast<int>(value);
        if (i < 0 || i >= static_cast<int>(N)) return {};
        return names[static_cast<std::size_t>(i)];
    }

    // The value named `name` in `names`; none for a name outside the table (case-sensitive).
    template <class E, std::size_t N>
    static std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
        for (std::size_t i = 0; i < N; ++i)
            if (names[i] == name) return static_cast<E>(i);
        return std::nullopt;
    }
};
