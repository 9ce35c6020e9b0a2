/*
 * Delivers named notifications from one list of shared observer records behind a singleton made on
 * first use. A post walks its own snapshot of the matching records, while removal takes a record
 * off the list and clears its active flag. The snapshot sees that flag, which is how a removal
 * made inside a call-back reaches a post already under way.
 */
#include "engine/events/NotificationCenter.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
NotificationCenter* instance = nullptr;
}

NotificationCenter* NotificationCenter::getInstance() {
    if (!instance)
        instance = new NotificationCenter();
    return instance;
}

NotificationCenter* NotificationCenter::getInstanceIfExists() {
    return instance;
}

void NotificationCenter::destroyInstance() {
    NotificationCenter* center = instance;
    // Cleared before the delete, so that anything the deletion runs, such as the destructor of an
    // object captured by a call-back, gets null from getInstanceIfExists.
    instance = nullptr;
    if (center) {
        // Anything still walking a post's snapshot must see these as gone.
        for (auto& observer : center->observers_)
            observer->active = false;
        delete center;
    }
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name,
                                     Ref* senderFilter) {
    if (!target || !callback || name.empty()) {
        log("NotificationCenter: observer of \"%s\" without %s; ignored", name.c_str(),
            !target ? "a target" : (!callback ? "a call-back" : "a name"));
        return;
    }
    // The call-back is not compared: a repeat with another call-back is dropped and the first one
    // stays. A different filter does make a second observation, so one post can reach the same
    // target twice.
    for (const auto& observer : observers_) {
        if (observer->target == target && observer->name == name &&
            observer->senderFilter == senderFilter) {
            log("NotificationCenter: \"%s\" is already observed by this target; ignored",
                name.c_str());
            return;
        }
    }
    observers_.push_back(std::make_shared<Observer>(
        Observer{target, std::move(callback), name, senderFilter, true}));
}

template <class Match>
void NotificationCenter::removeWhere(Match match) {
    std::erase_if(observers_, [&match](const std::shared_ptr<Observer>& observer) {
        if (!match(*observer))
            return false;
        observer->active = false;
        return true;
    });
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    removeWhere([&](const Observer& o) { return o.target == target && o.name == name; });
}

void NotificationCenter::removeAllObservers(Ref* target) {
    removeWhere([&](const Observer& o) { return o.target == target; });
}

bool NotificationCenter::hasObserver(Ref* target, const std::string& name) const {
    for (const auto& observer : observers_) {
        if (observer->target == target && observer->name == name)
            return true;
    }
    return false;
}

void NotificationCenter::postNotification(const std::string& name, Ref* sender) {
    std::vector<std::shared_ptr<Observer>> hearing;
    for (const auto& observer : observers_) {
        // A post without a sender reaches only the observers that have no filter.
        if (observer->name == name && (!observer->senderFilter || observer->senderFilter == sender))
            hearing.push_back(observer);
    }
    // Held across the whole loop, because an early call-back may release the sender that later
    // ones are still to be given.
    RefGuard senderGuard(sender);
    for (const auto& observer : hearing) {
        if (!observer->active)
            continue;
        RefGuard targetGuard(observer->target);
        // A copy: the observer may be removed, and its call-back freed, while it runs.
        Callback callback = observer->callback;
        callback(sender);
    }
}

}  // namespace engine
