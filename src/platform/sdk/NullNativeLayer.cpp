/*
 * Remembers the receiver from "Initilize" and answers an alert to it before Call returns; other
 * methods are ignored.
 */
#include "platform/sdk/NullNativeLayer.h"

namespace engine {

void NullNativeLayer::Call(std::string_view method, const std::vector<NativeArg>& args) {
    if (method == "Initilize")
        receiver_ = Text(args, 0);
    else if (method == "showAlertDialog")
        Answer(receiver_, "AlertCallback", "no");
}

} // namespace engine
