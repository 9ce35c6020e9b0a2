/*
 * Opens a package and hands it to FileUtils only once it exists, so a failed open leaves the
 * current one in use.
 */
#include "engine/host/sdl/HostPackage.h"

#include <memory>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Package.h"
#ifdef __ANDROID__
#include "engine/platform/sdl/SdlAssetPackage.h"
#endif

namespace engine {

bool useHostPackage(const std::string& path, std::string& error) {
    std::unique_ptr<Package> package;
#ifdef __ANDROID__
    if (path.empty())
        package = sdl::SdlAssetPackage::createApkAssets();
#endif
    // Android comes here with an empty path too, if the APK's assets gave nothing.
    if (!package)
        package = Package::open(path, error);
    if (!package)
        return false;
    FileUtils::getInstance()->setPackage(std::move(package));
    return true;
}

}  // namespace engine
