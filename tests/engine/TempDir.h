// Helpers for tests that touch the disk: a private temporary directory that
// is removed afterwards, small file helpers, an environment variable set for
// one scope, a capture of log lines, and a way to be bound by permissions.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::testing {

class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brasslo-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern + "/";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends with '/'.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    // The names directly inside `sub` (the directory itself by default).
    std::set<std::string> list(const std::string& sub = "") const {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_ + sub, ec))
            names.insert(entry.path().filename().string());
        return names;
    }

  private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Collects the engine's log lines while alive, with standard error silenced.
class LogCapture {
  public:
    LogCapture() {
        setLogToStderr(false);
        id_ = addLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() {
        removeLogSink(id_);
        setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    int count(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : lines_)
            n += line.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    void clear() { lines_.clear(); }

  private:
    int id_ = 0;
    std::vector<std::string> lines_;
};

// Runs `check` where file permissions bind: in a child process that has given
// up the superuser's rights when the tests run as root, here otherwise.
// Returns what `check` returns.
inline int withoutSuperuser(const std::function<int()>& check) {
    if (::geteuid() != 0)
        return check();
    pid_t child = ::fork();
    if (child == 0) {
        // Anyone but root: the conventional unprivileged ids.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return 102;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

}  // namespace engine::testing
