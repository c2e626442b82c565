#pragma once
#include <string>

namespace eng::jni {

// Java strings are UTF-16 (and their "UTF" calls speak modified UTF-8, which
// writes a character above U+FFFF as two three-byte halves); ours are UTF-8.
// So text crosses the bridge as UTF-16. A broken sequence on either side
// becomes U+FFFD rather than being passed on half-cut.
std::u16string ToUtf16(const std::string& utf8);
std::string FromUtf16(const std::u16string& utf16);
// Modified UTF-8, for the names that JNI takes as C strings (methods, classes).
std::string ToModifiedUtf8(const std::string& utf8);

}  // namespace eng::jni
