#include "app/desktop/DesktopSeams.h"

#include "app/desktop/DesktopNativeLayer.h"
#include "app/desktop/RecordingAnalytics.h"
#include "platform/core/World.h"

ServiceSeams DesktopSeams(engine::World& world) {
    ServiceSeams seams;
    seams.nativeLayer = std::make_unique<DesktopNativeLayer>(world);
    auto record = std::make_shared<AnalyticsRecord>(world.services().dataDir);
    for (const char* service : {"firebase", "facebook", "lumo", "gameanalytics", "flurry", "adjust", "tenjin"})
        seams.analytics[service] = std::make_unique<RecordingAnalytics>(service, record);
    return seams;
}
