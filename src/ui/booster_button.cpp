#include "ui/booster_button.h"

#include "host/ui/button_widget.h"

void BoosterButton::OnCreate() {
    button = GetBehaviour<host::ButtonWidget>();
    host::ButtonWidget* b = button.Get();
    if (!b) return;
    // Heard after what the page data binds to the click.
    host::Ref<BoosterButton> self = this;
    b->onClick = [bound = b->onClick, self] {
        if (bound) bound();
        if (BoosterButton* booster = self.Get()) booster->OnClick();
    };
}
