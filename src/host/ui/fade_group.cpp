/*
 * Holds a group's fade and pointer switch; both setters mark the layout changed only on a real
 * change, because the canvas reads these values while laying out.
 */
#include "host/ui/fade_group.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace host {

void FadeGroup::SetAlpha(float value) {
    // Compared by bits: a NaN set again counts as unchanged, where == would ask for a new layout.
    if (std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(alpha_)) return;
    alpha_ = value;
    SceneObject::MarkLayoutChanged();
}

void FadeGroup::SetInteractable(bool value) {
    if (value == interactable_) return;
    interactable_ = value;
    SceneObject::MarkLayoutChanged();
}

bool FadeGroup::SetAnimatedFloat(std::string_view property, float value) {
    if (property != "alpha") return false;
    SetAlpha(std::clamp(value, 0.0f, 1.0f));
    return true;
}

bool FadeGroup::GetAnimatedFloat(std::string_view property, float& value) const {
    if (property != "alpha") return false;
    value = alpha_;
    return true;
}

}  // namespace host
