/*
 * Keeps typed settings as text in a sorted map that mirrors one XML file. getInstance() loads the
 * file once; after that the getters read only the map, and a changed value goes through set() into
 * the map, then through flush() and serialize() to the disk. Two flags steer the writing: dirty_
 * says the map holds something the file lacks, and readOnly_ forbids touching a file that could
 * neither be loaded nor moved away.
 */
#include "engine/platform/UserDefault.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <utility>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kRootName = "userDefault";
constexpr const char* kVersion = "1";

// A static inside a function is built on its first call, so the store can be used whatever order
// other globals are initialised in.
std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

// lstat() does not follow links, so a symbolic link whose target is gone still counts as taken.
// setAside() relies on this to avoid renaming over one.
bool pathExists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

template <typename Number>
std::string formatNumber(Number value) {
    // Shortest text that reads back to the same bits, whatever the locale.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return {};
    // to_chars() writes no terminating NUL, so the length has to come from the end pointer.
    return std::string(buffer, end);
}

// The whole text must be the number: "12x", " 12" and an empty text fail, and so does "3000000000"
// for an int32_t, which is out of range. The getters turn a failure into the caller's default.
template <typename Number>
bool parseNumber(const std::string& text, Number& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && !text.empty();
}

// Our own files hold one root element and nothing else; anything more means
// the file was damaged or written by something else.
const char* checkShape(const pugi::xml_document& document) {
    int elements = 0;
    for (pugi::xml_node node : document.children()) {
        switch (node.type()) {
            case pugi::node_element:
                ++elements;
                break;
            case pugi::node_declaration:
            case pugi::node_comment:
                break;
            // Loose text beside the root element ends up here, since load() parses with
            // parse_fragment.
            default:
                return "stray content outside the root element";
        }
    }
    if (elements != 1)
        return elements == 0 ? "no root element" : "more than one root element";
    pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), kRootName) != 0)
        return "unexpected root element";
    // A missing version attribute reads as an empty string, so it is turned down here as well.
    if (std::strcmp(root.attribute("version").value(), kVersion) != 0)
        return "unsupported version";
    return nullptr;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    // The object is put in the slot before load() runs, and load() reports its troubles only
    // through the log and readOnly_. A failed load therefore still leaves a usable store holding
    // no entries, and it is not tried again until destroyInstance().
    if (!slot) {
        std::string path = FileUtils::getInstance()->getWritablePath() + kFileName;
        slot.reset(new UserDefault(std::move(path)));
        slot->load();
    }
    return slot.get();
}

void UserDefault::destroyInstance() {
    instanceSlot().reset();
}

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {}

// Each early return leaves entries_ empty, so every getter gives its default. What differs is the
// fate of the file: a missing one may be created by the next save, an unreadable one is locked by
// readOnly_, and a damaged one goes to setAside().
void UserDefault::load() {
    if (!pathExists(path_))
        return;  // first run: every key has its default

    std::string bytes;
    FileUtils::ReadError error;
    if (!FileUtils::readRegularFile(path_, kMaxFileBytes, bytes, error)) {
        if (error.error == ENOENT)
            return;  // gone since it was looked at: a first run after all
        if (error.error == EACCES || error.error == EPERM) {
            // The file is fine as far as anyone knows, only not ours to read:
            // moving it or writing over it would lose what it holds.
            readOnly_ = true;
            log("key-value store %s cannot be read (%s); using defaults, nothing will be saved",
                path_.c_str(), error.reason.c_str());
            return;
        }
        setAside(("cannot be read (" + error.reason + ")").c_str());
        return;
    }

    pugi::xml_document document;
    // Fragment parsing keeps text outside the root element, so that checkShape
    // can see junk after it instead of the parser dropping it.
    pugi::xml_parse_result parsed = document.load_buffer(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_fragment);
    if (!parsed) {
        std::string reason = std::string("is not well-formed (") + parsed.description() +
                             " at byte " + std::to_string(parsed.offset) + ")";
        setAside(reason.c_str());
        return;
    }
    if (const char* problem = checkShape(document)) {
        std::string reason = std::string("is not a key-value store (") + problem + ")";
        setAside(reason.c_str());
        return;
    }

    static const std::pair<const char*, Type> kTypes[] = {
        {"bool", Type::Bool},     {"int", Type::Int},       {"float", Type::Float},
        {"double", Type::Double}, {"string", Type::String},
    };
    int skipped = 0;
    // One bad entry does not condemn the file: it is counted and the rest still load. Skipped
    // entries never reach entries_, so the next successful save writes the file without them.
    for (pugi::xml_node node : document.document_element().children()) {
        if (node.type() != pugi::node_element)
            continue;
        pugi::xml_attribute key = node.attribute("key");
        pugi::xml_attribute value = node.attribute("value");
        const Type* type = nullptr;
        for (const auto& [name, candidate] : kTypes) {
            if (std::strcmp(node.name(), name) == 0)
                type = &candidate;
        }
        // An attribute that is present but empty still tests true, so an empty string setting
        // loads normally; only a missing key or value is skipped.
        if (!type || !key || !value) {
            ++skipped;
            continue;
        }
        // When a key occurs twice, the later element replaces the earlier one, even if their types
        // differ.
        entries_[key.value()] = Entry{*type, value.value()};
    }
    if (skipped > 0)
        log("key-value store %s: skipped %d unrecognised entries", path_.c_str(), skipped);
}

// Leaves the store in one of two states: the file is moved and path_ is free for new saves, or
// readOnly_ is set and the file stays untouched.
void UserDefault::setAside(const char* reason) {
    std::string aside;
    // rename() replaces an existing target silently, so a free name is looked for first. If
    // .corrupt-1 and .corrupt-2 exist, the file becomes .corrupt-3; once all 999 names are taken,
    // it stays where it is.
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = path_ + ".corrupt-" + std::to_string(n);
        if (!pathExists(candidate)) {
            aside = candidate;
            break;
        }
    }
    if (!aside.empty() && std::rename(path_.c_str(), aside.c_str()) == 0) {
        log("key-value store %s %s; moved to %s, using defaults", path_.c_str(), reason,
            aside.c_str());
        return;
    }
    readOnly_ = true;
    log("key-value store %s %s and cannot be moved aside (%s); using defaults, nothing will be "
        "saved",
        path_.c_str(), reason, aside.empty() ? "too many set aside" : std::strerror(errno));
}

// A key stored under another type counts as absent. The pointer refers into entries_ and is valid
// only until that entry is changed, so the getters use it at once.
const std::string* UserDefault::find(const std::string& key, Type type) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.type != type)
        return nullptr;
    return &it->second.text;
}

// Only the exact words "true" and "false" count; a hand-edited "1" or "True" gives the default.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const std::string* text = find(key, Type::Bool);
    if (text && *text == "true")
        return true;
    if (text && *text == "false")
        return false;
    return defaultValue;
}

int32_t UserDefault::getIntegerForKey(const std::string& key, int32_t defaultValue) const {
    const std::string* text = find(key, Type::Int);
    int32_t value = 0;
    return text && parseNumber(*text, value) ? value : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    const std::string* text = find(key, Type::Float);
    float value = 0.0f;
    return text && parseNumber(*text, value) ? value : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    const std::string* text = find(key, Type::Double);
    double value = 0.0;
    return text && parseNumber(*text, value) ? value : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    const std::string* text = find(key, Type::String);
    return text ? *text : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, Type::Bool, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int32_t value) {
    set(key, Type::Int, formatNumber(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    set(key, Type::Float, formatNumber(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    set(key, Type::Double, formatNumber(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Type::String, value);
}

void UserDefault::set(const std::string& key, Type type, std::string text) {
    // The file format cannot carry a NUL; storing a cut-off value would be worse.
    if (key.find('\0') != std::string::npos || text.find('\0') != std::string::npos) {
        log("key-value store: refused a key or value containing a NUL character");
        return;
    }
    auto it = entries_.find(key);
    // Storing the value already held costs no disk write. It also means that repeating a set does
    // not retry a save that failed; flush() or a set with a different value does.
    if (it != entries_.end() && it->second.type == type && it->second.text == text)
        return;
    entries_[key] = Entry{type, std::move(text)};
    // Marked before the write, so that if flush() fails the new value stays readable in memory and
    // the next flush() tries again.
    dirty_ = true;
    flush();
}

bool UserDefault::flush() {
    if (!dirty_)
        return true;
    if (readOnly_) {
        log("key-value store %s: not saved, the file it could not load is kept", path_.c_str());
        return false;
    }
    // The early return keeps dirty_ set, since the file still lacks the change.
    if (!FileUtils::getInstance()->writeStringToFile(serialize(), path_))
        return false;
    dirty_ = false;
    return true;
}

std::string UserDefault::serialize() const {
    // Indexed by the numeric value of Type, so the order must match the enum, and the names must
    // match those in kTypes in load(); otherwise saved entries come back with another type or are
    // skipped.
    static const char* const kNames[] = {"bool", "int", "float", "double", "string"};
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRootName);
    root.append_attribute("version") = kVersion;
    for (const auto& [key, entry] : entries_) {
        pugi::xml_node node = root.append_child(kNames[static_cast<int>(entry.type)]);
        node.append_attribute("key") = key.c_str();
        node.append_attribute("value") = entry.text.c_str();
    }
    std::ostringstream out;
    document.save(out, "  ");
    return out.str();
}

}  // namespace engine
