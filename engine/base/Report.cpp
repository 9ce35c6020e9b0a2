/*
 * Delivers events to subscribed sinks through one process-wide channel. Subscribing and
 * unsubscribing change the list under a mutex, while report() copies the list under it and calls
 * the sinks after letting go. An atomic count beside the list lets a report with no listeners
 * return without locking.
 */
#include "engine/base/Report.h"

#include <cxxabi.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <type_traits>

namespace engine {

namespace {

struct Subscription {
    int id = 0;
    ReportSink sink;
    // Atomic because report() reads it without holding the mutex.
    std::atomic<bool> active{true};
};

struct Channel {
    std::mutex mutex;
    // Shared so that a report in progress keeps a sink's function alive
    // while that sink unsubscribes from inside it.
    std::vector<std::shared_ptr<Subscription>> sinks;
    // Mirrors sinks.size() and must be stored again after each change to the list.
    std::atomic<size_t> count{0};
    int nextId = 1;
};

Channel& channel() {
    // Never destroyed: static destructors of other objects may still report.
    static Channel* instance = new Channel();
    return *instance;
}

template <typename Number>
std::string shortest(Number number) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    // to_chars writes no terminator, so the string is cut at the returned end.
    return error == std::errc() ? std::string(buffer, end) : std::string("nan");
}

}  // namespace

std::string ReportValue::toText() const {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>)
                return value;
            else if constexpr (std::is_same_v<T, bool>)
                return value ? "true" : "false";
            else
                return shortest(value);
        },
        value_);
}

void report(const std::string& event, const ReportFields& fields) {
    Channel& c = channel();
    if (c.count.load(std::memory_order_acquire) == 0)
        return;
    // Calling sinks under the lock would deadlock as soon as one of them reported or unsubscribed.
    // A sink added during a report is missing from this copy and first hears a later one.
    std::vector<std::shared_ptr<Subscription>> sinks;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        sinks = c.sinks;
    }
    for (const auto& subscription : sinks) {
        // Checked just before each call, since an earlier sink may have removed this one after the
        // copy was made.
        if (subscription->active.load(std::memory_order_acquire))
            subscription->sink(event, fields);
    }
}

int addReportSink(ReportSink sink) {
    Channel& c = channel();
    auto subscription = std::make_shared<Subscription>();
    subscription->sink = std::move(sink);
    std::lock_guard<std::mutex> lock(c.mutex);
    int id = c.nextId++;
    subscription->id = id;
    c.sinks.push_back(std::move(subscription));
    c.count.store(c.sinks.size(), std::memory_order_release);
    return id;
}

void removeReportSink(int id) {
    Channel& c = channel();
    std::lock_guard<std::mutex> lock(c.mutex);
    for (auto it = c.sinks.begin(); it != c.sinks.end(); ++it) {
        // The flag is cleared as well as the entry erased, because reports in progress hold their
        // own copies of the list.
        if ((*it)->id == id) {
            (*it)->active.store(false, std::memory_order_release);
            c.sinks.erase(it);
            break;
        }
    }
    c.count.store(c.sinks.size(), std::memory_order_release);
}

bool hasReportSinks() {
    return channel().count.load(std::memory_order_acquire) != 0;
}

std::string getClassName(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    // The result comes from malloc, hence the free below; on failure it is null and the mangled
    // name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Only the outer name's namespaces go: "a::B<c::D>" keeps its argument whole.
    size_t angle = name.find('<');
    // Searching back from the '<' at 4 in "a::B<c::D>" finds the colons at 1, and erasing 3
    // characters leaves "B<c::D>".
    size_t colons = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (colons != std::string::npos)
        name.erase(0, colons + 2);
    return name;
}

}  // namespace engine
