#include "app/desktop/DesktopSeams.h"

#include "app/desktop/DesktopLinks.h"
#include "app/desktop/DesktopNativeLayer.h"
#include "app/desktop/LocalAnalyticsLog.h"
#include "platform/core/World.h"

ServiceSeams DesktopSeams(engine::World& world) {
    ServiceSeams seams;
    auto layer = std::make_unique<DesktopNativeLayer>(world);
    layer->copyToClipboard = CopyToSystemClipboard;
    seams.nativeLayer = std::move(layer);
    seams.analytics.push_back(std::make_unique<LocalAnalyticsLog>(world.services().dataDir));
    return seams;
}
