#pragma once
// The device layer of a build without one: every call does nothing, every yes/no question
// says no, and an alert dialog is answered as dismissed ("no"), as a real layer would answer
// it, so a flow waiting on the answer carries on.
#include <string>

#include "platform/sdk/NativeLayer.h"

namespace engine {

class NullNativeLayer : public NativeLayer {
public:
    void Call(std::string_view method, const std::vector<NativeArg>& args = {}) override;
    bool CallBool(std::string_view method, const std::vector<NativeArg>& args = {}) override { return false; }

private:
    std::string receiver_;
};

} // namespace engine
