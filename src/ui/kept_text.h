#pragma once

#include <cstdint>
#include <string>

// A text made from a few values (its key): made again only when the key changes, and written
// into its place only when the place reads otherwise, so a display that shows the same number
// frame after frame formats nothing. The key must hold everything the text is made from. A
// watched place whose revision is the one it had when last found right is not compared again.
template <class Key>
class KeptText {
public:
    // Puts make() into `place`, where make() is the text of `key`.
    template <class Place, class Make>
    void Write(const Key& key, Place& place, Make make) {
        bool remade = false;
        if (!made_ || !(key == key_)) {
            text_ = make();
            key_ = key;
            made_ = true;
            remade = true;
        }
        if constexpr (requires { place.revision(); }) {
            if (!remade && place_ == &place && placeRevision_ == place.revision()) return;
            if (place != text_) place = text_;
            place_ = &place;
            placeRevision_ = place.revision();
        } else {
            if (place != text_) place = text_;
        }
    }

private:
    const void* place_ = nullptr;
    std::uint64_t placeRevision_ = 0;
    bool made_ = false;
    Key key_{};
    std::string text_;
};
