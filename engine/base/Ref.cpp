/*
 * Keeps the count of live objects and the queue of releases that clear() pays out, one for each
 * autorelease().
 */
#include "engine/base/Ref.h"

namespace engine {

namespace {
// Not atomic, so objects must not be created or destroyed on several threads at once.
int64_t liveCount = 0;
}

Ref::Ref() {
    ++liveCount;
}

Ref::~Ref() {
    --liveCount;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

int64_t Ref::getLiveCount() {
    return liveCount;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::clear() {
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // Swapped out first because a release can run a destructor that queues more, which would
        // invalidate this loop's iterators.
        batch.swap(objects_);
        for (Ref* object : batch) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    for (const Ref* queued : objects_) {
        if (queued == object)
            return true;
    }
    return false;
}

}  // namespace engine
