/*
 * Assembles the desktop's device layer and analytics recorders into one set of seams, which owns
 * them and is returned to the caller.
 */
#include "app/desktop/DesktopSeams.h"

#include "app/desktop/DesktopLinks.h"
#include "app/desktop/DesktopNativeLayer.h"
#include "app/desktop/RecordingAnalytics.h"
#include "platform/core/World.h"

ServiceSeams DesktopSeams(engine::World& world) {
    ServiceSeams seams;
    auto layer = std::make_unique<DesktopNativeLayer>(world);
    layer->copyToClipboard = CopyToSystemClipboard;
    seams.nativeLayer = std::move(layer);
    // The recorders share this record and so one open file; it lives until the last of them is
    // gone.
    auto record = std::make_shared<AnalyticsRecord>(world.services().dataDir);
    for (const char* service : {"firebase", "facebook", "lumo", "gameanalytics", "flurry", "adjust", "tenjin"})
        seams.analytics[service] = std::make_unique<RecordingAnalytics>(service, record);
    return seams;
}
