#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

// Two chip kind names whose swap may mix. The pair is unordered: ("CrossBomb", "SimpleBomb")
// and ("SimpleBomb", "CrossBomb") are the same pair and hash alike.
class BombPair {
public:
    std::string a;
    std::string b;

    BombPair() = default;
    BombPair(std::string first, std::string second) : a(std::move(first)), b(std::move(second)) {}

    // Whether both pairs hold the same two names, in either order.
    bool CompareTo(const BombPair& pair) const { return (a == pair.a && b == pair.b) || (a == pair.b && b == pair.a); }
    bool Equals(const BombPair& pair) const { return CompareTo(pair); }
    bool operator==(const BombPair& pair) const { return CompareTo(pair); }

    // The sum of the names' hashes, the same whichever name comes first.
    std::size_t GetHashCode() const { return std::hash<std::string>{}(a) + std::hash<std::string>{}(b); }
};

template <>
struct std::hash<BombPair> {
    std::size_t operator()(const BombPair& pair) const noexcept { return pair.GetHashCode(); }
};
