// The desktop program: the game (or the engine demo) in a window, through
// SDL_main, the same entry a phone starts (engine/host/sdl/DeviceMain.h);
// or, with --headless, played offscreen from a script in simulated time.
// The command line is the desktop's own: it reaches the window's run as the
// run's options and a session (desktop/PlaySession.h) handed to the entry
// before it is called, so the entry itself reads no arguments.
#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "desktop/CommandLine.h"
#include "desktop/PlaySession.h"
#include "desktop/StartRequest.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/host/sdl/DeviceFacts.h"
#include "engine/host/sdl/DeviceMain.h"
#include "engine/host/sdl/HostPackage.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StopSignal.h"

namespace fs = std::filesystem;

namespace {

// Pictures' pixels are large blocks that come and go with the scenes, freed
// on one thread after they were made on another. glibc's allocator raises
// the size it maps separately after the first such block is freed, and then
// keeps freed pixels in its heaps, per thread, where the process holds on to
// them: one game's pictures would stay resident through the next. A fixed
// threshold gives every block of a megabyte or more back when it is freed.
void returnLargeBlocksToTheSystem() {
#ifdef __GLIBC__
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// --package, else the package beside the program, else the build's package.
std::string findPackage(const std::string& given) {
    if (!given.empty())
        return given;
    if (std::string beside = engine::getDevicePackage(); !beside.empty())
        return beside;
#ifdef BRASSLO_PACKAGE_DIR
    if (isDirectory(BRASSLO_PACKAGE_DIR))
        return BRASSLO_PACKAGE_DIR;
#endif
    engine::log("host: no asset package found; pass --package DIR");
    return "";
}

// A fresh folder per run, so runs repeat; removed when the run is over.
class TempWritable {
  public:
    std::string create() {
        std::string pattern = (fs::temp_directory_path() / "brasslo-run-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return "";
        path_ = pattern;
        return path_;
    }
    ~TempWritable() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }

  private:
    std::string path_;
};

// Where the game's album is made (the game's desktop host reads it).
constexpr const char* kPicturesVariable = "BRASSLO_PICTURES_DIR";

// The run the command line asks for. A window game is a new one each time
// (a fresh seed, which its trace shows); a headless run repeats: its clock
// starts at a fixed time, its seed is 0 and its writable folder a fresh one.
engine::RunOptions runOptions(const brasslo::CommandLine& options, const std::string& package,
                              const std::string& writable) {
    engine::RunOptions run;
    run.host.width = options.width;
    run.host.height = options.height;
    run.host.offscreen = options.headless;
    run.host.drawsFrames = !options.headless || options.drawEveryFrame;
    run.host.drawInWindow = options.inWindow;
    run.package = package;
    run.writable = writable;
    run.language = options.lang;
    run.seed = options.seed;
    if (options.headless) {
        run.clockStart = engine::Clock::kDefaultSimulatedStart;
        run.seed = options.seed.value_or(0);
    }
    if (options.textureBudgetMiB)
        run.textureBudget = static_cast<size_t>(*options.textureBudgetMiB) << 20;
    return run;
}

int play(const brasslo::CommandLine& options, int argc, char** argv) {
    // The whole script is checked before anything starts.
    brasslo::PlaySession session(options);
    if (!session.loadScript())
        return 1;
    // A package named on the command line must be one: a typo, or an archive
    // that is none, would otherwise play a game without pictures or sounds.
    const std::string package = findPackage(options.package);
    std::string packageError;
    if (!package.empty() && !engine::useHostPackage(package, packageError)) {
        std::fprintf(stderr, "brasslo: cannot open the package %s: %s\n", package.c_str(),
                     packageError.c_str());
        return 1;
    }
    TempWritable temp;
    std::string writable = options.writable;
    if (writable.empty() && options.headless) {
        writable = temp.create();
        if (writable.empty()) {
            engine::log("host: cannot create a temporary writable folder");
            return 1;
        }
    }
    // The application makes its album in the pictures folder the variable
    // names: --pictures names it; a headless run keeps its photos in its own
    // writable folder unless the variable already names one, so that a test
    // run never writes into the user's pictures.
    if (!options.pictures.empty())
        ::setenv(kPicturesVariable, options.pictures.c_str(), 1);
    else if (options.headless && !std::getenv(kPicturesVariable))
        ::setenv(kPicturesVariable, (fs::path(writable) / "Pictures").c_str(), 1);
    // The loops end the run on SIGTERM and SIGINT themselves, after the
    // frame under way, with the trace closed.
    engine::installStopSignals();
    engine::RunOptions run = runOptions(options, package, writable);
    if (options.headless)
        return engine::runOnHost(run, &session);
    engine::setDeviceRun(std::move(run), &session);
    return SDL_main(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    returnLargeBlocksToTheSystem();
    // A write past the file-size limit or into a pipe whose reader has gone
    // fails with an error the writer handles (the photo says it was not
    // saved, the trace that it is not whole); by default either signal would
    // kill the game mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    brasslo::CommandLine options;
    std::string error;
    if (!brasslo::parseCommandLine(args, options, error)) {
        std::fprintf(stderr, "brasslo: %s\n%s", error.c_str(), brasslo::usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(brasslo::usageText(), stdout);
        return 0;
    }
    if (options.printSceneChain) {
        std::fputs(brasslo::sceneChainText().c_str(), stdout);
        return 0;
    }
    if (!brasslo::acceptStartRequest(options.start, error)) {
        std::fprintf(stderr, "brasslo: %s\n", error.c_str());
        return 2;
    }
    int code = play(options, argc, argv);
    engine::FileUtils::destroyInstance();
    return code;
}
