// Runs the actions of every node, once per frame, in the order the targets
// first got an action. A target's actions run only while it is not paused.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class ActionManager {
  public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`; a paused target's action waits until the
    // target resumes. The action is retained until it ends or is removed.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

  private:
    struct Slot {
        Action* action = nullptr;  // retained; null marks a removed slot
        // The same action when it is an interval, whose end is then tested
        // without a virtual call; else null.
        ActionInterval* interval = nullptr;
        uint64_t addedInPass = 0;  // the update pass that was running when added

        bool isDone() const { return interval ? interval->isDone() : action->isDone(); }
    };
    // Entries sit side by side and hold their first action inline: the frame
    // walks them in order, and most targets run one action at a time.
    struct Entry {
        Node* target = nullptr;
        Slot first;
        std::vector<Slot> more;  // the target's other actions, in order
        bool paused = false;
        bool dead = false;

        size_t size() const { return 1 + more.size(); }
        Slot& at(size_t i) { return i == 0 ? first : more[i - 1]; }
        const Slot& at(size_t i) const { return i == 0 ? first : more[i - 1]; }
    };

    // Index into entries_, or kNone. Entries move only when compacted, which
    // never happens during a pass; during one they are reached by index.
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t findEntry(const Node* target) const;
    bool isListed(size_t entry, size_t slot, const Action* action) const;
    void removeSlot(size_t entry, size_t slot);
    void stepSlot(size_t entry, size_t slot, float dt);
    void stepOthers(size_t entry, float dt);
    void finishSlot(size_t entry, size_t slot, Action* action);
    void compact();

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, size_t> byTarget_;
    bool updating_ = false;
    std::vector<Action*> retired_;  // removed during the pass; released after it
    // Numbers the update passes (0: none yet), so an action started by a
    // call-back during a pass waits for the next one whichever target it is on.
    uint64_t pass_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace engine
