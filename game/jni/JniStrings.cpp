/*
 * Converts text between UTF-8 and Java's UTF-16 by way of single code points. toUtf8 copies a Java
 * string's units and hands them to utf16ToUtf8; toJava runs utf8ToUtf16 and builds a new Java
 * string from the result. Malformed input never stops a conversion: the bad unit or byte becomes
 * U+FFFD and decoding goes on after it.
 */
#include "jni/JniStrings.h"

namespace jnistrings {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Each trailing byte carries six bits, the lead byte the rest: U+20AC becomes E2 82 AC. Surrogates
// must be paired or replaced before they get here, as utf16ToUtf8 does.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point of the UTF-8 sequence at `at`, moving `at` past it; one
// bad byte is one U+FFFD.
char32_t nextCodePoint(const std::string& text, size_t& at) {
    // Plain char may be signed, and a byte such as 0xE2 would then be negative and fail the range
    // tests.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(at);
    size_t length = 0;
    char32_t code = 0;
    // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        // A continuation byte with no lead, or a byte from 0xF8 up, cannot start a sequence.
        ++at;
        return kReplacement;
    }
    // A sequence cut off by the end of the text gives one U+FFFD per byte: after E2 is skipped,
    // the 82 left over is a bad lead itself.
    if (at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    for (size_t k = 1; k < length; ++k) {
        // Only the lead is skipped, so the byte that broke the sequence is decoded afresh: E2 41
        // gives U+FFFD and then "A".
        if ((byte(at + k) & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += length;
    return code;
}

}  // namespace

std::string utf16ToUtf8(const jchar* units, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char32_t unit = units[i];
        if (isHighSurrogate(unit) && i + 1 < count && isLowSurrogate(units[i + 1])) {
            char32_t low = units[++i];
            // Each surrogate holds ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // No code point takes more UTF-16 units than it had bytes, so this reservation is always
    // enough.
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t code = nextCodePoint(text, at);
        if (code >= 0x10000) {
            // The reverse split: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower
            // bits 0x200 give DE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text)
        return "";
    // The length is asked for separately because the units need not end in a NUL and may contain
    // one.
    jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units)
        return "";
    std::string out = utf16ToUtf8(units, static_cast<size_t>(length));
    env->ReleaseStringChars(text, units);
    return out;
}

jstring toJava(JNIEnv* env, const std::string& text) {
    if (!env)
        return nullptr;
    std::u16string units = utf8ToUtf16(text);
    static_assert(sizeof(char16_t) == sizeof(jchar));
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

}  // namespace jnistrings
