// Where the host functions go: to the Android host through JNI when the engine
// reports Android (asked at every call, so tests can switch), otherwise to this
// library's own desktop behaviour.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hostbridge {

bool runsOnAndroid();

// Sees every call the game makes to the host (name and arguments as text), on
// either route; the runner's trace installs one. Null removes it.
using HostCallObserver =
    std::function<void(const std::string& name, const std::vector<std::string>& arguments)>;
void setHostCallObserver(HostCallObserver observer);
void notifyHostCall(const std::string& name, const std::vector<std::string>& arguments = {});

}  // namespace hostbridge
