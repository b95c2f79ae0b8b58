/*
 * Supplies the clone operation for the page's shown and hidden notifications.
 */
#include "platform/ui/PageEvents.h"

#include "platform/ui/UiClone.h"

namespace engine {

Component* PageEvents::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine
