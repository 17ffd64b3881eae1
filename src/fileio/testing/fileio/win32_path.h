// Paths at the Win32 boundary: UTF-8 in the core, UTF-16 for the system, made
// absolute and given the \\?\ prefix so that no 260-character limit applies.
// Windows only; on the test kit's root, since the tests check the conversion
// itself (wine does not enforce the limit).
#pragma once

#include <string>

namespace fileio {

// Invalid UTF-8 becomes U+FFFD, one per byte that starts no character.
std::wstring widen(const std::string& utf8);
// An unpaired surrogate becomes U+FFFD.
std::string narrow(const std::wstring& utf16);

// `full` as the system takes it without a length limit: a drive path behind
// \\?\, \\server\share as \\?\UNC\server\share; a \\.\ or \\?\ path and
// anything else unchanged.
std::wstring withLongPathPrefix(const std::wstring& full);

// `path` made absolute by GetFullPathNameW (the prefix allows neither "/" nor
// ".."), then prefixed. Raises EInOutError 3 for a name the system cannot take.
std::wstring win32Path(const std::string& path);

}  // namespace fileio
