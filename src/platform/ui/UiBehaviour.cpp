/*
 * Gives each UI component a serial number and records the live ones by address, so a stored
 * pointer can be checked without being followed. A new component at a reused address has another
 * serial, and an old reference to it still reads as dead.
 */
#include "platform/ui/UiBehaviour.h"

#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace engine {
namespace {

std::unordered_map<const UiBehaviour*, uint64_t>& Live() {
    static std::unordered_map<const UiBehaviour*, uint64_t> live;
    return live;
}
uint64_t gNextSerial = 1;

} // namespace

UiBehaviour::UiBehaviour() : serial_(gNextSerial++) { Live()[this] = serial_; }

UiBehaviour::UiBehaviour(const UiBehaviour&) : Component(), Cloneable(), serial_(gNextSerial++) { Live()[this] = serial_; }

UiBehaviour::~UiBehaviour() {
    // Erased first, so references already read as null while the UI system forgets this component.
    Live().erase(this);
    if (gameObject())
        if (UiSystem* ui = UiSystem::Find(world())) ui->Forget(this);
}

bool UiBehaviour::IsAlive(const UiBehaviour* p, uint64_t serial) {
    auto it = Live().find(p);
    return it != Live().end() && it->second == serial;
}

RectTransform* UiBehaviour::rectTransform() {
    if (!rect_) {
        rect_ = gameObject()->GetComponent<RectTransform>();
        if (!rect_) rect_ = gameObject()->AddComponent<RectTransform>();
    }
    return rect_;
}

} // namespace engine
