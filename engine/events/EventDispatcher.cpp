#include "engine/events/EventDispatcher.h"

namespace engine {

void EventDispatcher::removeEventListenersForTarget(Node*) {}
void EventDispatcher::removeAllEventListeners() {}

}  // namespace engine
