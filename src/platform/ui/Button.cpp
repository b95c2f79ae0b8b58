/*
 * Hands the copying of a button to the CloneAs helper.
 */
#include "platform/ui/Button.h"
#include "platform/ui/UiClone.h"

namespace engine {

Component* Button::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine
