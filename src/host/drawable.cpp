/*
 * Looks the layer up by name at every call, so a changed sortingLayerName needs no further update.
 */
#include "host/drawable.h"

#include "host/sorting_layers.h"

namespace host {

int Drawable::sortingLayerID() const { return SortingLayers::IndexOf(sortingLayerName); }

}  // namespace host
