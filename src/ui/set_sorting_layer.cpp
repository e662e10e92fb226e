/*
 * Finds the one renderer that the type selects and writes the layer and order to it; if the object
 * lacks that component, nothing changes.
 */
#include "ui/set_sorting_layer.h"

#include "host/drawable.h"
#include "host/particle_system.h"
#include "host/trail_renderer.h"

void SetSortingLayer::OnFirstFrame() { Refresh(); }

// The fields are only read here, so changing them after the first frame has no effect until this
// is called again.
void SetSortingLayer::Refresh() {
    host::Drawable* renderer = nullptr;
    switch (type) {
        case SortingLayerType::Mesh:
            renderer = GetBehaviour<host::Drawable>();
            break;
        case SortingLayerType::Particle:
            if (auto* ps = GetBehaviour<host::ParticleSystem>()) renderer = ps->renderer();
            break;
        case SortingLayerType::Trail:
            renderer = GetBehaviour<host::TrailRenderer>();
            break;
    }
    if (!renderer) return;
    renderer->sortingLayerName = sortingLayerName;
    renderer->sortingOrder = sortingOrder;
}
