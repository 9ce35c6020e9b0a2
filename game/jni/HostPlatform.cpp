/*
 * Answers which route a host call takes and publishes each reported call to the engine's report
 * sinks.
 */
#include "jni/HostPlatform.h"

#include "engine/base/Report.h"
#include "engine/platform/Application.h"

namespace hostbridge {

bool runsOnAndroid() {
    const engine::Application* app = engine::Application::getInstance();
    // Before an application exists the answer is false, so the desktop route applies.
    return app && app->getTargetPlatform() == engine::Platform::Android;
}

void reportHostCall(const std::string& name, const std::vector<std::string>& arguments) {
    if (!engine::hasReportSinks())
        return;
    engine::ReportFields fields{{"name", name}};
    // Numbering starts at 1: the first argument becomes "arg1".
    for (size_t i = 0; i < arguments.size(); ++i)
        fields.emplace_back("arg" + std::to_string(i + 1), arguments[i]);
    engine::report("host", fields);
}

}  // namespace hostbridge
