// Text and paths at the Win32 boundary: UTF-8 inside the program, UTF-16 for
// the system, paths made absolute and given the \\?\ prefix so that no
// 260-character limit applies. Windows only; the one conversion of the
// program, which the front end and the tool use as well.
#pragma once

#include <string>
#include <string_view>

namespace fileio {

// Invalid UTF-8 becomes U+FFFD, one per byte that starts no character.
std::wstring widen(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
std::string narrow(std::wstring_view utf16);

// `full` as the system takes it without a length limit: a drive path behind
// \\?\, \\server\share as \\?\UNC\server\share; a \\.\ or \\?\ path and
// anything else unchanged.
std::wstring withLongPathPrefix(const std::wstring& full);

// `path` made absolute by GetFullPathNameW (the prefix allows neither "/" nor
// ".."), then prefixed. Raises EInOutError 3 for a name the system cannot take.
std::wstring win32Path(const std::string& path);

}  // namespace fileio
