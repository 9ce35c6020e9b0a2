// The text conversions between the game's UTF-8 and Java's UTF-16, byte for
// byte, where modified UTF-8 would differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jni/JniStrings.h"

namespace {

using namespace std::string_literals;

// Feeds sample texts to both jnistrings conversions and compares the whole result. A Case holds
// one text in both encodings: the first test converts it each way, while the second has a table
// for each direction, because malformed input turned into U+FFFD cannot be turned back.
struct Case {
    const char* what;
    std::u16string utf16;
    std::string utf8;
};

TEST(JniStrings, UnicodeRoundTripsThroughUtf16) {
    const Case cases[] = {
        {"ASCII", u"/sdcard", "/sdcard"},
        {"two and three bytes", u"\u00e9\u20ac", "\xc3\xa9\xe2\x82\xac"},
        {"past U+FFFF: a surrogate pair, four bytes", u"\U0001F692", "\xf0\x9f\x9a\x92"},
        {"an embedded NUL: one byte", u"a\0b"s, "a\0b"s},
        {"the last code point", u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // char16_t and jchar are both 16 bits wide. The length is passed along, so the embedded
        // NUL does not end the text.
        auto units = reinterpret_cast<const jchar*>(c.utf16.data());
        EXPECT_EQ(jnistrings::utf16ToUtf8(units, c.utf16.size()), c.utf8);
        EXPECT_EQ(jnistrings::utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(JniStrings, WhatIsNotUnicodeBecomesReplacementCharacters) {
    const Case fromJava[] = {
        {"a high surrogate alone",
         u"\xd83d"
         u"A",
         "\xef\xbf\xbd"
         "A"},
        {"a low surrogate alone", u"\xde92", "\xef\xbf\xbd"},
        {"a high surrogate at the end", u"x\xd83d", "x\xef\xbf\xbd"},
    };
    for (const Case& c : fromJava) {
        SCOPED_TRACE(c.what);
        auto units = reinterpret_cast<const jchar*>(c.utf16.data());
        EXPECT_EQ(jnistrings::utf16ToUtf8(units, c.utf16.size()), c.utf8);
    }
    // One U+FFFD stands for each rejected byte, not for each sequence: the bytes F0 9F before "A"
    // give two, and the "A" itself is kept.
    const Case fromGame[] = {
        {"modified UTF-8's NUL (overlong)", u"\xfffd\xfffd", "\xc0\x80"},
        {"an encoded surrogate", u"\xfffd\xfffd\xfffd", "\xed\xa0\xbd"},
        {"a sequence cut short",
         u"\xfffd\xfffd"
         u"A",
         "\xf0\x9f"
         "A"},
        {"a stray continuation byte",
         u"\xfffd"
         u"b",
         "\x80"
         "b"},
        {"past U+10FFFF", u"\xfffd\xfffd\xfffd\xfffd", "\xf4\x90\x80\x80"},
    };
    for (const Case& c : fromGame) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(jnistrings::utf8ToUtf16(c.utf8), c.utf16);
    }
}

}  // namespace
