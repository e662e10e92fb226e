#pragma once

#include <string>

#include "host/object.h"

// Which renderer of the object SetSortingLayer puts into its layer.
enum class SortingLayerType { Mesh = 0, Particle = 1, Trail = 2 };

// Puts one renderer of its object (its own drawing, its particle system's or its trail) into
// a 2D drawing layer with an order, on the first frame and whenever refreshed.
class SetSortingLayer : public host::Cloneable<SetSortingLayer> {
public:
    SortingLayerType type = SortingLayerType::Mesh;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Applies the layer and the order to the renderer chosen by `type`.
    void Refresh();

protected:
    void OnFirstFrame() override;
};
