// The persistent key-value store: small settings the game keeps between runs
// (the sound switch, progress).
//
// It lives in the writable directory as "UserDefault.xml":
//
//   <?xml version="1.0"?>
//   <userDefault version="1">
//     <bool key="sound" value="true" />
//     <int key="level" value="-3" />
//     <float key="volume" value="0.5" />
//     <double key="x" value="0.1" />
//     <string key="name" value="Tom &amp; Jerry" />
//   </userDefault>
//
// Keys and values are attributes because attributes keep every character
// (line breaks included) through a save and a load; a key or value with a NUL
// character is refused. Numbers are written in the shortest form that reads
// back to the same value, independent of the locale. An entry read with a
// getter of another type, or whose value does not parse, gives the caller's
// default. Unknown elements are skipped.
//
// Every set writes the whole file through at once, atomically, so a setting
// survives a crash right after it was made. A missing file gives the
// defaults. A file that cannot be read or parsed gives the defaults as well,
// is logged and renamed to "UserDefault.xml.corrupt-<n>" so that nothing the
// player had is overwritten; if it cannot be moved away, the store keeps its
// values in memory only. So does a file the game has no permission to read:
// it is left as it is. Only a regular file of at most kMaxFileBytes is read;
// anything else in its place (a FIFO, a device, a directory, a huge file) is
// set aside like a damaged file.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace engine {

class UserDefault {
  public:
    static constexpr const char* kFileName = "UserDefault.xml";
    // A few settings take a few hundred bytes; a megabyte is not ours.
    static constexpr uint64_t kMaxFileBytes = 1ull << 20;

    // Loads the file from the writable directory on first use.
    static UserDefault* getInstance();
    // Drops the loaded values; the next getInstance() reads the file again.
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key,
                                const std::string& defaultValue = std::string()) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int32_t value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes what an earlier failed write left unsaved; true when the file is
    // up to date.
    bool flush();

  private:
    enum class Type { Bool, Int, Float, Double, String };
    struct Entry {
        Type type;
        std::string text;
    };

    explicit UserDefault(std::string path);
    void load();
    void setAside(const char* reason);
    const std::string* find(const std::string& key, Type type) const;
    void set(const std::string& key, Type type, std::string text);
    std::string serialize() const;

    std::string path_;
    std::map<std::string, Entry> entries_;
    bool dirty_ = false;
    // Set when a damaged file could not be moved away, or the file could not
    // be read for lack of permission: writing would destroy it.
    bool readOnly_ = false;
};

}  // namespace engine
