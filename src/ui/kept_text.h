#pragma once

#include <string>

// A text made from a few values (its key): made again only when the key changes, and written
// into its place only when the place reads otherwise, so a display that shows the same number
// frame after frame formats nothing. The key must hold everything the text is made from.
template <class Key>
class KeptText {
public:
    // Puts make() into `place`, where make() is the text of `key`.
    template <class Place, class Make>
    void Write(const Key& key, Place& place, Make make) {
        if (!made_ || !(key == key_)) {
            text_ = make();
            key_ = key;
            made_ = true;
        }
        if (place != text_) place = text_;
    }

private:
    bool made_ = false;
    Key key_{};
    std::string text_;
};
