/*
 * Writes events as JSON lines to a file or to a stream lent by the caller. The free trace() passes
 * an event to the current Trace, whose trace() takes the time, has formatLine build the text from
 * quoteJson and TraceValue::toJson, then writes and flushes it. The current trace is one plain
 * pointer for the process, set through setCurrent, with no lock around it or around the writing.
 */
#include "engine/platform/session/Trace.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Not owned. A Trace that is destroyed while current clears it, so later events are dropped
// instead of reaching a dead object.
Trace* current = nullptr;

// The length of the valid UTF-8 sequence at `i`, or 0 when there is none.
size_t utf8Length(const std::string& s, size_t i) {
    // Needs `i` to be inside the string: the first byte is read before any length check.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t length = 0;
    uint32_t min = 0;
    uint32_t code = 0;
    if (c < 0x80)
        return 1;
    // The high bits of the first byte give the length, and `min` is the smallest code point that
    // needs that many bytes. For C3 A9, `code` starts at 3 and becomes (3 << 6) | 0x29 = 0xE9,
    // which is at least 0x80, so the length is 2.
    if ((c & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is refused before its missing bytes are read.
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// 1.25 gives "1.250". A value whose digits do not fit the buffer comes out as "0.000".
std::string formatFixed3(double value) {
    char buffer[64];
    auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0.000");
}

}  // namespace

std::string Trace::quoteJson(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = utf8Length(text, i);
        if (length == 0) {
            // Only one byte is skipped, so reading resumes at the very next one: C3 followed by
            // 'A' gives U+FFFD and then the 'A'.
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

std::string TraceValue::toJson() const {
    if (const auto* text = std::get_if<std::string>(&value_))
        return Trace::quoteJson(*text);
    if (const auto* flag = std::get_if<bool>(&value_))
        return *flag ? "true" : "false";
    if (const auto* integer = std::get_if<int64_t>(&value_))
        return std::to_string(*integer);
    // Only double and float get this far; the "null" branch is there because the visitor must
    // compile for every alternative. `number` keeps its own type, so a float is printed in a
    // float's shortest form.
    return std::visit(
        [](auto number) -> std::string {
            if constexpr (std::is_floating_point_v<decltype(number)>) {
                // JSON has no NaN or infinity.
                if (!std::isfinite(number))
                    return "null";
                char buffer[64];
                auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
                return ec == std::errc() ? std::string(buffer, ptr) : std::string("null");
            } else {
                return "null";
            }
        },
        value_);
}

std::string Trace::formatLine(double t, const std::string& event, const TraceFields& fields) {
    std::string line = "{\"t\": " + formatFixed3(t) + ", \"event\": " + quoteJson(event);
    for (const auto& [name, value] : fields) {
        // "t" and "event" are the stamp's own: a field may not shadow them.
        if (name == "t" || name == "event")
            continue;
        line += ", " + quoteJson(name) + ": " + value.toJson();
    }
    line += "}";
    return line;
}

Trace::~Trace() {
    if (current == this)
        current = nullptr;
}

// The new file is opened before the old destination is let go, so after a failure the trace goes
// on writing where it did. An existing file at `path` is emptied.
bool Trace::openFile(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*file) {
        log("trace: cannot create %s", path.c_str());
        return false;
    }
    file_ = std::move(file);
    out_ = file_.get();
    failed_ = false;
    return true;
}

// Closes a file opened earlier. A null stream closes the trace: isOpen() turns false and trace()
// does nothing.
void Trace::openStream(std::ostream* stream) {
    file_.reset();
    out_ = stream;
    failed_ = false;
}

void Trace::trace(const std::string& event, const TraceFields& fields) {
    if (!out_ || writing_)
        return;
    // Set before the time source is called, so an event raised from there, or from the log call
    // below, is dropped instead of recursing.
    writing_ = true;
    // Without a time source, events are stamped 0.000.
    double t = timeSource_ ? timeSource_() : 0.0;
    *out_ << formatLine(t, event, fields) << '\n';
    out_->flush();
    // A stream stays failed once it has failed, so this would hold for each later event; `failed_`
    // limits the message to one until a file or stream is opened again.
    bool bad = !*out_;
    if (bad && !failed_) {
        failed_ = true;
        // Still inside writing_: this line does not come back here.
        log("trace: writing failed; later events may be lost");
    }
    writing_ = false;
}

void Trace::setCurrent(Trace* trace) {
    current = trace;
}

Trace* Trace::getCurrent() {
    return current;
}

void trace(const std::string& event, const TraceFields& fields) {
    if (current)
        current->trace(event, fields);
}

}  // namespace engine
