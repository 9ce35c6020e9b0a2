// Where the host functions go: to the Android host through JNI when the engine
// reports Android (asked at every call, so tests can switch), otherwise to this
// library's own desktop behaviour.
#pragma once

#include <string>
#include <vector>

namespace hostbridge {

bool runsOnAndroid();

// Every call the game makes to the host, on either route, is reported as
// "host" with its `name`, then `arg1`, `arg2`, ... as text
// (engine/base/Report.h).
void reportHostCall(const std::string& name, const std::vector<std::string>& arguments = {});

}  // namespace hostbridge
