// Named notifications without payload, delivered synchronously inside the
// post call to the observers of that name, in the order they were added.
//
// Observers are not retained: a target removes its observations before it
// goes (removeAllObservers in its destructor). While its call-back runs the
// target is retained, so it may remove itself or others, or add observers;
// those added during a post do not get it, those removed get nothing more.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class NotificationCenter {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static NotificationCenter* getInstance();
    // Null once destroyed (or before first use): for observers leaving at exit.
    static NotificationCenter* getInstanceIfExists();
    // Drops every observation; hosts call it at exit and tests between cases.
    static void destroyInstance();

    // With a sender filter the observer hears only posts from that sender.
    // The same target, name and filter twice is one observation.
    void addObserver(Ref* target, Callback callback, const std::string& name,
                     Ref* senderFilter = nullptr);
    template <class T>
    requires std::is_base_of_v<Ref, T>
    void addObserver(T* target, void (T::*method)(Ref*), const std::string& name,
                     Ref* senderFilter = nullptr) {
        if (!method) {
            addObserver(target, Callback(), name, senderFilter);
            return;
        }
        addObserver(
            static_cast<Ref*>(target), [target, method](Ref* sender) { (target->*method)(sender); },
            name, senderFilter);
    }
    void removeObserver(Ref* target, const std::string& name);
    void removeAllObservers(Ref* target);
    bool hasObserver(Ref* target, const std::string& name) const;
    size_t getObserverCount() const { return observers_.size(); }

    void postNotification(const std::string& name) { postNotification(name, nullptr); }
    void postNotification(const std::string& name, Ref* sender);

  private:
    NotificationCenter() = default;

    struct Observer {
        Ref* target;
        Callback callback;
        std::string name;
        Ref* senderFilter;
        bool active = true;
    };
    template <class Match>
    void removeWhere(Match match);

    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
