#pragma once
// The layer the services draw over every page: the toast, the busy indicator and the alert
// dialog. It lives on its own root canvas above all others and survives scene loads, so a
// toast asked for just before a scene change is still seen after it.
#include "platform/core/Component.h"

namespace engine {
class World;
}
class ToastPopupScript;
class BusyIndicator;
class AlertDialogPopup;

class ServiceOverlay : public engine::Component {
public:
    static constexpr int kSortOrder = 1000;

    ToastPopupScript* toast = nullptr;
    BusyIndicator* busy = nullptr;
    AlertDialogPopup* dialog = nullptr;

    // The world's overlay, built on first use.
    static ServiceOverlay* Of(engine::World& world);
};
