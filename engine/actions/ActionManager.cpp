#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

size_t ActionManager::findEntry(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? kNone : it->second;
}

bool ActionManager::isListed(size_t entry, size_t slot, const Action* action) const {
    const Entry& e = entries_[entry];
    return !e.dead && e.at(slot).action == action;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    action->retain();
    const Slot slot{action, dynamic_cast<ActionInterval*>(action), updating_ ? pass_ : 0};
    size_t index = findEntry(target);
    if (index == kNone) {
        byTarget_[target] = entries_.size();
        Entry& entry = entries_.emplace_back();
        entry.target = target;
        entry.first = slot;
        entry.paused = paused;
    } else {
        entries_[index].more.push_back(slot);
    }
    action->startWithTarget(target);
}

void ActionManager::removeSlot(size_t entry, size_t slot) {
    Slot& s = entries_[entry].at(slot);
    Action* action = s.action;
    if (!action)
        return;
    s.action = nullptr;
    needsCompaction_ = true;
    // A finished action has already been stopped; for one cut short this lets
    // a running composite notice and stop calling into its children.
    action->detach();
    // During a pass the action may be the one being stepped (or a caller up
    // the stack); it is released once the pass is over. Releasing may free
    // nodes whose destructors come back here, so nothing is held across it.
    if (updating_)
        retired_.push_back(action);
    else
        action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    const size_t index = findEntry(action->getOriginalTarget());
    if (index == kNone)
        return;
    for (size_t i = 0; i < entries_[index].size(); ++i) {
        if (entries_[index].at(i).action == action) {
            removeSlot(index, i);
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    const size_t index = findEntry(target);
    if (index == kNone)
        return;
    for (size_t i = 0; i < entries_[index].size(); ++i) {
        Action* action = entries_[index].at(i).action;
        if (action && action->getTag() == tag) {
            removeSlot(index, i);
            break;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    const size_t index = findEntry(target);
    if (index == kNone)
        return;
    // Unlisted first, so a destructor run by a release below finds nothing
    // of this target left to remove.
    entries_[index].dead = true;
    byTarget_.erase(target);
    needsCompaction_ = true;
    for (size_t i = 0; i < entries_[index].size(); ++i)
        removeSlot(index, i);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (const Entry& entry : entries_) {
        if (!entry.dead)
            targets.push_back(entry.target);
    }
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const size_t index = findEntry(target);
    if (index == kNone)
        return nullptr;
    const Entry& entry = entries_[index];
    for (size_t i = 0; i < entry.size(); ++i) {
        Action* action = entry.at(i).action;
        if (action && action->getTag() == tag)
            return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const size_t index = findEntry(target);
    if (index == kNone)
        return 0;
    const Entry& entry = entries_[index];
    size_t count = 0;
    for (size_t i = 0; i < entry.size(); ++i)
        count += entry.at(i).action ? 1 : 0;
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    const size_t index = findEntry(target);
    if (index != kNone)
        entries_[index].paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    const size_t index = findEntry(target);
    if (index != kNone)
        entries_[index].paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const size_t index = findEntry(target);
    return index != kNone && entries_[index].paused;
}

void ActionManager::finishSlot(size_t entry, size_t slot, Action* action) {
    action->stop();
    if (isListed(entry, slot, action))
        removeSlot(entry, slot);
}

void ActionManager::stepSlot(size_t entry, size_t slot, float dt) {
    const Slot& s = entries_[entry].at(slot);
    Action* action = s.action;
    if (!action || s.addedInPass == pass_)
        return;
    action->step(dt);
    // The step may have removed the action (or every action of the target);
    // only a still-listed action is finished here.
    if (isListed(entry, slot, action) && entries_[entry].at(slot).isDone())
        finishSlot(entry, slot, action);
}

void ActionManager::stepOthers(size_t entry, float dt) {
    const size_t count = entries_[entry].size();
    for (size_t i = 1; i < count && !entries_[entry].dead && !entries_[entry].paused; ++i)
        stepSlot(entry, i, dt);
}

void ActionManager::update(float dt) {
    compact();
    updating_ = true;
    ++pass_;
    // Targets and actions added during this pass wait for the next frame, so
    // an action started at frame time T is first stepped at T + dt. A step
    // may add targets and so move the entries: they are reached by index.
    // The first action of each target is stepped inline: it is most often
    // the only one.
    const size_t entryCount = entries_.size();
    for (size_t e = 0; e < entryCount; ++e) {
        const Entry* entry = &entries_[e];
        if (entry->dead || entry->paused) [[unlikely]]
            continue;
        const bool hasOthers = !entry->more.empty();
        RefGuard targetGuard(entry->target);
        Action* action = entry->first.action;
        if (action && entry->first.addedInPass != pass_) [[likely]] {
            action->step(dt);
            entry = &entries_[e];
            if (!entry->dead && entry->first.action == action && entry->first.isDone()) [[unlikely]]
                finishSlot(e, 0, action);
        }
        if (hasOthers) [[unlikely]]
            stepOthers(e, dt);
    }
    updating_ = false;
    // Releasing may free nodes (captured by call-backs), whose destructors
    // come back here; work on a batch of our own.
    std::vector<Action*> retired;
    retired.swap(retired_);
    for (Action* action : retired)
        action->release();
    if (retired_.empty()) {
        retired.clear();
        retired.swap(retired_);  // keeps the capacity for the next frame
    }
    compact();
}

void ActionManager::compact() {
    if (!needsCompaction_)
        return;
    needsCompaction_ = false;
    size_t kept = 0;
    for (size_t e = 0; e < entries_.size(); ++e) {
        Entry& entry = entries_[e];
        if (entry.dead)
            continue;
        auto& more = entry.more;
        more.erase(
            std::remove_if(more.begin(), more.end(), [](const Slot& slot) { return !slot.action; }),
            more.end());
        if (!entry.first.action) {
            if (more.empty()) {
                byTarget_.erase(entry.target);
                continue;
            }
            entry.first = more.front();
            more.erase(more.begin());
        }
        if (kept != e) {
            entries_[kept] = std::move(entry);
            byTarget_[entries_[kept].target] = kept;
        }
        ++kept;
    }
    entries_.resize(kept);
}

}  // namespace engine
