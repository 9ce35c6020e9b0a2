#include "jni/HostPlatform.h"

#include "engine/platform/Application.h"

namespace hostbridge {

namespace {
HostCallObserver& observer() {
    static HostCallObserver current;
    return current;
}
}  // namespace

bool runsOnAndroid() {
    const engine::Application* app = engine::Application::getInstance();
    return app && app->getTargetPlatform() == engine::Platform::Android;
}

void setHostCallObserver(HostCallObserver newObserver) {
    observer() = std::move(newObserver);
}

void notifyHostCall(const std::string& name, const std::vector<std::string>& arguments) {
    if (observer())
        observer()(name, arguments);
}

}  // namespace hostbridge
