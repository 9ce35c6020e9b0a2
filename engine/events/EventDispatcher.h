// Touch and key dispatch. (Being built out: listeners, priorities, swallowing.)
#pragma once

namespace engine {

class Node;

class EventDispatcher {
  public:
    EventDispatcher() = default;
    void removeEventListenersForTarget(Node* target);
    void removeAllEventListeners();
};

}  // namespace engine
