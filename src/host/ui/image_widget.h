#pragma once

#include <string>

#include "host/ui/widget.h"
#include "host/watched.h"

namespace host {

// A picture of art from data/art stretched over the rectangle; with `border` it is sliced in
// nine so that its corners keep their size; with `keepAspect` it is fitted square inside.
class ImageWidget : public Cloneable<ImageWidget, Widget> {
public:
    Watched<std::string> sprite;
    float border = 0;  // reference pixels
    bool keepAspect = false;

    void Paint(Renderer& renderer, const WidgetPaint& paint) const override;
};

}  // namespace host
