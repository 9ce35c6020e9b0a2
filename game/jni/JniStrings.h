// Text between the game (UTF-8) and Java (UTF-16). JNI's own "UTF" calls
// speak modified UTF-8, in which a character past U+FFFF is two encoded
// surrogates and NUL is two bytes: an emoji in a storage path would name
// another folder than Java's. These convert through UTF-16 instead.
#pragma once

#include <jni.h>

#include <string>

namespace jnistrings {

// UTF-8 of the Java string; an embedded NUL stays a NUL byte, and a lone
// surrogate becomes U+FFFD. Empty for null.
std::string toUtf8(JNIEnv* env, jstring text);
// A new local Java string of the UTF-8 text; bytes that are not UTF-8
// become U+FFFD. Null only when the VM cannot make it.
jstring toJava(JNIEnv* env, const std::string& text);

// The conversions themselves.
std::string utf16ToUtf8(const jchar* units, size_t count);
std::u16string utf8ToUtf16(const std::string& text);

}  // namespace jnistrings
