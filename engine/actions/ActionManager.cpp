#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    Entry* entry = findEntry(target);
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        entry->paused = paused;
        byTarget_[target] = entry;
    }
    action->retain();
    entry->actions.push_back({action, updating_ ? pass_ : 0});
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Entry& entry, size_t index) {
    Action* action = entry.actions[index].action;
    if (!action)
        return;
    entry.actions[index].action = nullptr;
    needsCompaction_ = true;
    // A finished action has already been stopped; for one cut short this lets
    // a running composite notice and stop calling into its children.
    action->detach();
    // During a pass the action may be the one being stepped (or a caller up
    // the stack); it is released once the pass is over.
    if (updating_)
        retired_.push_back(action);
    else
        action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    Entry* entry = findEntry(action->getOriginalTarget());
    if (!entry)
        return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].action == action) {
            removeSlot(*entry, i);
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        Action* action = entry->actions[i].action;
        if (action && action->getTag() == tag) {
            removeSlot(*entry, i);
            break;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        removeSlot(*entry, i);
    }
    entry->dead = true;
    byTarget_.erase(target);
    needsCompaction_ = true;
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& entry : entries_) {
        if (!entry->dead)
            targets.push_back(entry->target);
    }
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = findEntry(target);
    if (!entry)
        return nullptr;
    for (const Slot& slot : entry->actions) {
        if (slot.action && slot.action->getTag() == tag)
            return slot.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = findEntry(target);
    if (!entry)
        return 0;
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const Slot& slot) { return slot.action; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = findEntry(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = findEntry(target))
        entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    compact();
    updating_ = true;
    ++pass_;
    // Targets and actions added during this pass wait for the next frame, so
    // an action started at frame time T is first stepped at T + dt.
    const size_t entryCount = entries_.size();
    for (size_t e = 0; e < entryCount; ++e) {
        Entry* entry = entries_[e].get();
        if (entry->dead || entry->paused)
            continue;
        RefGuard targetGuard(entry->target);
        const size_t actionCount = entry->actions.size();
        for (size_t i = 0; i < actionCount && !entry->dead && !entry->paused; ++i) {
            Action* action = entry->actions[i].action;
            if (!action || entry->actions[i].addedInPass == pass_)
                continue;
            action->step(dt);
            // The step may have removed the action (or every action of the
            // target); only a still-listed action is finished here.
            if (!entry->dead && entry->actions[i].action == action && action->isDone()) {
                action->stop();
                if (!entry->dead && entry->actions[i].action == action)
                    removeSlot(*entry, i);
            }
        }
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
    for (auto& entry : entries_) {
        auto& actions = entry->actions;
        actions.erase(std::remove_if(actions.begin(), actions.end(),
                                     [](const Slot& slot) { return !slot.action; }),
                      actions.end());
        if (actions.empty() && !entry->dead) {
            byTarget_.erase(entry->target);
            entry->dead = true;
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& entry) { return entry->dead; }),
                   entries_.end());
}

}  // namespace engine
