/*
 * Turns events and their fields into single JSON lines and writes them to one stream, either a
 * file it owns or a stream the caller lends. Direct calls to trace() and reports arriving through
 * the subscribed sink both end in Writer::write, which stamps the time, formats the line and
 * flushes it. The shared Writer holds the stream, the time source and the lock that guards them,
 * so it can outlive the Trace that made it. Nothing is written until a file or stream is opened.
 */
#include "engine/host/session/Trace.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/host/session/OutputFile.h"

namespace engine {

namespace {

// The length of the valid UTF-8 sequence at `i`, or 0 when there is none.
size_t utf8Length(const std::string& s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t length = 0;
    // The smallest code point that needs this many bytes; the two bytes C0 80 decode to 0, which
    // is below 0x80, so they are refused.
    uint32_t min = 0;
    uint32_t code = 0;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = c & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to length - 1 bytes past `i`; a sequence cut off
    // by the end of the text counts as invalid.
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds its low six bits: C3 A9 starts as 0x03, and (0x03 << 6) |
        // 0x29 gives 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// std::to_chars ignores the locale, so the decimal separator stays a point as JSON needs. A number
// too long for the buffer becomes "0.000".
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
            out += "\xEF\xBF\xBD";
            // Only the one bad byte is skipped, so a valid character right after it survives: the
            // byte C3 followed by 'A' gives U+FFFD and then 'A'.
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

std::string Trace::toJson(const ReportValue& value) {
    if (const std::string* text = value.getString())
        return quoteJson(*text);
    // Only floating-point alternatives can be NaN or infinite, so the other types count as finite
    // without a test.
    bool finite = std::visit(
        [](auto v) {
            if constexpr (std::is_floating_point_v<decltype(v)>)
                return std::isfinite(v);
            else
                return true;
        },
        value.get());
    return finite ? value.toText() : "null";
}

std::string Trace::formatLine(double t, const std::string& event, const ReportFields& fields) {
    std::string line = "{\"t\": " + formatFixed3(t) + ", \"event\": " + quoteJson(event);
    for (const auto& [name, value] : fields) {
        // "t" and "event" are the stamp's own: a field may not shadow them.
        if (name == "t" || name == "event")
            continue;
        line += ", " + quoteJson(name) + ": " + toJson(value);
    }
    line += "}";
    return line;
}

struct Trace::Writer {
    std::unique_ptr<std::ostream> file;
    std::ostream* out = nullptr;
    TimeSource timeSource;
    // Recursive: a log line written from inside write() comes back on the
    // same thread and must be dropped, not wait for itself.
    std::recursive_mutex mutex;
    bool writing = false;
    // Atomic because hasFailed() reads it without taking the mutex.
    std::atomic<bool> failed{false};

    void write(const std::string& event, const ReportFields& fields);
    // Nothing more is written; a write under way on another thread ends first.
    void close();
};

void Trace::Writer::write(const std::string& event, const ReportFields& fields) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // `writing` is only seen set by the thread that already holds the mutex, so this drops nested
    // calls while other threads wait their turn.
    if (!out || writing)
        return;
    writing = true;
    // A copy: the source may end this very trace (and so itself).
    TimeSource source = timeSource;
    double t = source ? source() : 0.0;
    // Checked again because the time source may have closed the writer, which leaves `out` null.
    if (!out) {
        writing = false;
        return;
    }
    *out << formatLine(t, event, fields) << '\n';
    out->flush();
    // Tested after the flush, since a buffered stream may not show a write error before then.
    // `failed` keeps the log to one line until another output is opened.
    bool bad = !*out;
    if (bad && !failed) {
        failed = true;
        // Still inside writing: this line does not come back here.
        log("trace: writing failed; later events may be lost");
    }
    writing = false;
}

void Trace::Writer::close() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // Cleared before the file is destroyed, because it may point into it; a null `out` is also
    // what makes later writes return at once.
    out = nullptr;
    file.reset();
    timeSource = nullptr;
}

Trace::Trace() : writer_(std::make_shared<Writer>()) {}

Trace::~Trace() {
    // Unsubscribing first stops new reports from being sent here; close() then waits for a write
    // in progress on another thread and silences any sink call that still holds the writer.
    unsubscribe();
    writer_->close();
}

bool Trace::isOpen() const {
    std::lock_guard<std::recursive_mutex> lock(writer_->mutex);
    return writer_->out != nullptr;
}

bool Trace::hasFailed() const {
    return writer_->failed;
}

void Trace::setTimeSource(TimeSource source) {
    std::lock_guard<std::recursive_mutex> lock(writer_->mutex);
    writer_->timeSource = std::move(source);
}

bool Trace::openFile(const std::string& path) {
    std::string error;
    std::unique_ptr<std::ostream> file = openOutputFile(path, error);
    if (!file) {
        log("trace: cannot create %s: %s", path.c_str(), error.c_str());
        return false;
    }
    // Taken only once the new file exists, so a failed open leaves the current output as it was.
    std::lock_guard<std::recursive_mutex> lock(writer_->mutex);
    writer_->file = std::move(file);
    writer_->out = writer_->file.get();
    writer_->failed = false;
    return true;
}

void Trace::openStream(std::ostream* stream) {
    std::lock_guard<std::recursive_mutex> lock(writer_->mutex);
    // Destroys a file opened earlier; the lock keeps any write from using it between this line and
    // the next.
    writer_->file.reset();
    writer_->out = stream;
    writer_->failed = false;
}

void Trace::subscribe() {
    // A `sink_` of 0 means not subscribed; a second subscribe() does nothing, so events are not
    // written twice.
    if (sink_)
        return;
    // The sink holds the writer, not the trace: a report under way on another
    // thread as the trace goes still finds it.
    sink_ = addReportSink([writer = writer_](const std::string& event, const ReportFields& fields) {
        writer->write(event, fields);
    });
}

void Trace::unsubscribe() {
    if (!sink_)
        return;
    removeReportSink(sink_);
    sink_ = 0;
}

void Trace::trace(const std::string& event, const ReportFields& fields) {
    writer_->write(event, fields);
}

}  // namespace engine
