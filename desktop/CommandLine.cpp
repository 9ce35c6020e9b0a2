#include "desktop/CommandLine.h"

#include <charconv>

namespace brasslo {

namespace {

constexpr int kMaxSide = 16384;

bool parseSide(std::string_view text, int& value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && value > 0 && value <= kMaxSide;
}

bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    std::string_view all(text);
    return parseSide(all.substr(0, x), width) && parseSide(all.substr(x + 1), height);
}

}  // namespace

const char* usageText() {
    return "usage: brasslo [--size WxH] [--record FILE] [--trace FILE] [--lang CODE]\n"
           "               [--package DIR] [--writable DIR]\n"
           "       brasslo --headless [--size WxH] [--script FILE] [--trace FILE]\n"
           "               [--screenshot-dir DIR] [--draw-every-frame] [--lang CODE]\n"
           "               [--package DIR] [--writable DIR]\n";
}

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    struct Valued {
        const char* name;
        std::string CommandLine::*field;
    };
    static const Valued valued[] = {
        {"--record", &CommandLine::record},
        {"--trace", &CommandLine::trace},
        {"--lang", &CommandLine::lang},
        {"--package", &CommandLine::package},
        {"--writable", &CommandLine::writable},
        {"--script", &CommandLine::script},
        {"--screenshot-dir", &CommandLine::screenshotDir},
    };

    out = CommandLine();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            out.headless = true;
            continue;
        }
        if (arg == "--draw-every-frame") {
            out.drawEveryFrame = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            out.help = true;
            continue;
        }
        bool takesValue = arg == "--size";
        for (const Valued& v : valued)
            takesValue = takesValue || arg == v.name;
        if (!takesValue) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--size") {
            if (!parseSize(value, out.width, out.height)) {
                error = "--size wants WxH (each 1 to 16384), got '" + value + "'";
                return false;
            }
            continue;
        }
        for (const Valued& v : valued) {
            if (arg == v.name)
                out.*(v.field) = value;
        }
    }

    if (!out.headless) {
        const char* runnerOnly = !out.script.empty()          ? "--script"
                                 : !out.screenshotDir.empty() ? "--screenshot-dir"
                                 : out.drawEveryFrame         ? "--draw-every-frame"
                                                              : nullptr;
        if (runnerOnly) {
            error = std::string(runnerOnly) + " needs --headless";
            return false;
        }
    } else if (!out.record.empty()) {
        error = "--record needs a window (no --headless)";
        return false;
    }
    return true;
}

}  // namespace brasslo
