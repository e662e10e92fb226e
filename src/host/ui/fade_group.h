#pragma once

#include <string_view>

#include "host/animatable.h"
#include "host/object.h"

namespace host {

// Fades every widget on its object and under it together (`alpha`, which clips drive under
// the name "alpha"); while not `interactable` none of them takes the pointer.
class FadeGroup : public Cloneable<FadeGroup>, public Animatable {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float value);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);

    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;

private:
    float alpha_ = 1;
    bool interactable_ = true;
};

}  // namespace host
