/*
 * Converts paths between the program's UTF-8 strings and the UTF-16 text Win32 calls take, and
 * splits and joins paths on either separator. widen and narrow decode one code point at a time,
 * replacing anything malformed with U+FFFD instead of failing. win32Path makes a path full and
 * adds the long-path prefix, and absolutePath strips that prefix again for display. The home and
 * data folders come from the shell's known folders, and a test override, when set, replaces the
 * data folder.
 */
#include "fileio/win32_path.h"

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "fileio/file.h"
#include "fileio/folder.h"
#include "fileio/io_error.h"
#include "os_path_windows.h"

namespace fileio {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at text[i] and its length; a malformed or overlong
// sequence, a surrogate or a value past U+10FFFF is one replaced byte.
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    // A continuation byte (0x80–0xBF) as lead gives length 0 and is replaced; 0xE2, for example,
    // starts three bytes.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Returning length 1 on any error resumes decoding at the next byte, so each bad byte becomes
    // one U+FFFD.
    if (length == 0 || lead > 0xF4 || i + length > text.size())
        return {kReplacement, 1};
    // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return {kReplacement, 1};
        value = (value << 6) | (byte(k) & 0x3F);
    }
    // The smallest value each length may carry: C0 80 decodes to 0, below 0x80, so that overlong
    // form is replaced.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kShortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {kReplacement, 1};
    return {value, length};
}

void appendUtf8(std::string& out, char32_t value) {
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

bool startsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::wstring widen(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [value, length] = decodeAt(utf8, i);
        i += length;
        if (value < 0x10000) {
            out += static_cast<wchar_t>(value);
        } else {
            // Past the 16-bit range a surrogate pair is written: U+1F600 gives 0xF600 after the
            // subtraction, so D83D then DE00.
            out += static_cast<wchar_t>(0xD800 + ((value - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string narrow(std::wstring_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(utf16[i]);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool lowNext = i + 1 < utf16.size() &&
                             static_cast<char16_t>(utf16[i + 1]) >= 0xDC00 &&
                             static_cast<char16_t>(utf16[i + 1]) <= 0xDFFF;
        if (high && lowNext) {
            const char32_t low = static_cast<char16_t>(utf16[++i]);
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::wstring withLongPathPrefix(const std::wstring& full) {
    // Paths that already carry a device or long-path prefix are kept as they are.
    if (startsWith(full, L"\\\\?\\") || startsWith(full, L"\\\\.\\"))
        return full;
    // "\\server\share\x" becomes "\\?\UNC\server\share\x".
    if (startsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    // Only a drive-absolute path gets the plain prefix; any other form is returned unchanged.
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\')
        return L"\\\\?\\" + full;
    return full;
}

std::wstring win32Path(const std::string& path) {
    const std::wstring wide = widen(path);
    // A path with a NUL inside would be cut short at that NUL by the Win32 call.
    if (wide.empty() || wide.find(L'\0') != std::wstring::npos)
        throw EInOutError(3);
    if (startsWith(wide, L"\\\\?\\") || startsWith(wide, L"\\\\.\\"))
        return wide;
    std::vector<wchar_t> full(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            throw EInOutError(3);
        // When the buffer is too small, the call returns the size it needs, terminator included;
        // the buffer grows to that size and the call is repeated.
        if (length < full.size())
            return withLongPathPrefix(std::wstring(full.data(), length));
        full.resize(length);
    }
}

std::string absolutePath(const std::string& path) {
    // GetFullPathNameW resolves ".." as text too, where the POSIX layer keeps
    // it; on Windows ".." is never a link's parent, so nothing is lost.
    std::wstring full = win32Path(path);
    // Undoes the prefix: "\\?\UNC\srv\x" loses eight characters to become "\\srv\x", while
    // "\\?\C:\x" loses four.
    if (full.rfind(L"\\\\?\\UNC\\", 0) == 0)
        full = L"\\\\" + full.substr(8);
    else if (full.rfind(L"\\\\?\\", 0) == 0)
        full = full.substr(4);
    return narrow(full);
}

namespace {

std::string knownFolder(const KNOWNFOLDERID& which) {
    wchar_t* found = nullptr;
    std::string path;
    if (SUCCEEDED(::SHGetKnownFolderPath(which, 0, nullptr, &found)))
        path = narrow(found);
    ::CoTaskMemFree(found);
    return path;
}

std::string& dataFolderForTests() {
    static std::string folder;
    return folder;
}

}  // namespace

void setDataFolderForTests(std::string folder) {
    dataFolderForTests() = std::move(folder);
}

std::string homeFolder() {
    return knownFolder(FOLDERID_Profile);
}

std::string dataFolder() {
    const std::string& forTests = dataFolderForTests();
    // An empty override means the user's own local application data folder.
    return forTests.empty() ? knownFolder(FOLDERID_LocalAppData) : forTests;
}

std::string fileNameOf(const std::string& path) {
    return path.substr(path.find_last_of("/\\") + 1);
}

std::string folderPartOf(const std::string& path) {
    const auto separator = path.find_last_of("/\\");
    // "C:file" gives "C:"; a bare name gives ".".
    if (separator == std::string::npos)
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
    // The root of a drive keeps its separator: "C:" alone is that drive's
    // working folder.
    const bool root = separator == 0 || (separator == 2 && path[1] == ':');
    return path.substr(0, root ? separator + 1 : separator);
}

std::string pathIn(const std::string& folder, const std::string& name) {
    // No second separator is added after a folder that ends in one; an empty folder gives "\name".
    const bool separated = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    return separated ? folder + name : folder + "\\" + name;
}

}  // namespace fileio
