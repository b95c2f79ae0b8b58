#include "services/NativeLayer.h"

#include "platform/core/World.h"
#include "services/CorvelLibHandler_Corvel.h"
#include "services/MainThread.h"

void NullNativeLayer::Call(std::string_view method, const std::vector<NativeArg>& args) {
    if (method == "Initilize") {
        receiver_ = Text(args, 0);
    } else if (method == "showAlertDialog") {
        // No dialog can be shown: it counts as dismissed, answered later as a real one would be.
        std::string receiver = receiver_;
        MainThread::Call([receiver] {
            if (engine::World* w = engine::World::Current()) CorvelLibHandler_Corvel::SendMessageTo(*w, receiver, "AlertCallback", "no");
        });
    }
}
