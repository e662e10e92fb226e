/*
 * Hooks the button on its own object to a rewarded ad; the handler checks its reference at click
 * time, in case the purchaser is gone.
 */
#include "ui/diver_adode_purchaser.h"

#include "host/ui/button_widget.h"
#include "ui/ui_server.h"

void DiverAdodePurchaser::OnCreate() {
    button = GetBehaviour<host::ButtonWidget>();
    if (host::ButtonWidget* b = button.Get()) {
        host::Ref<DiverAdodePurchaser> self = this;
        b->onClick = [self] {
            if (DiverAdodePurchaser* p = self.Get()) p->OnClick();
        };
    }
}

void DiverAdodePurchaser::OnClick() {
    if (UIServer::main) UIServer::main->ShowRewardedAd();
}
