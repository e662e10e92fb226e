#include "host/ui/fade_group.h"

#include <algorithm>

namespace host {

bool FadeGroup::SetAnimatedFloat(std::string_view property, float value) {
    if (property != "alpha") return false;
    alpha = std::clamp(value, 0.0f, 1.0f);
    return true;
}

bool FadeGroup::GetAnimatedFloat(std::string_view property, float& value) const {
    if (property != "alpha") return false;
    value = alpha;
    return true;
}

}  // namespace host
