#pragma once

#include <string>

#include "host/drawable.h"

namespace host {

// Text drawn in the world on its object (a score bubble's number, say): `characterSize` is
// the height of a line in world units before the object's scale; `color` colours it.
class TextMesh : public Cloneable<TextMesh, Drawable> {
public:
    std::string text;  // UTF-8, Cyrillic included
    float characterSize = 0.3f;
    // Where the text box sits on the object: (0.5, 0.5) centred, (0, 0) top left on it.
    Vector2 alignment{0.5f, 0.5f};
    bool bold = true;
    Color outlineColor{0, 0, 0, 0.6f};
    float outline = 0.08f;  // share of the line height; 0 for none

    void Draw(DrawList& list) const override;
};

}  // namespace host
