// The first hint of the two sliding mini-games (the car, the rescue net): an
// arrow and, under it, a hand that sways left and right, in the middle of a
// dark full-screen overlay.
#pragma once

namespace engine {
class Node;
}

// Adds the arrow and the swaying hand to `overlay`, centred on its width.
void addSteerHint(engine::Node* overlay);
