/*
 * Opens an existing file through a Win32 handle for reading and writing that lets others read and
 * write it too, and closes that handle on destruction; the UTF-8 path is widened first.
 */
#include <windows.h>

#include <stdexcept>

#include "game_holds_file.h"

namespace testsupport {

namespace {

// Converts UTF-8 to UTF-16: each UTF-8 byte yields at most one UTF-16 unit, so text.size() units
// always suffice; a failed conversion gives an empty string.
std::wstring wide(const std::string& text) {
    std::wstring result(text.size(), L'\0');
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()),
                                             result.data(), int(result.size()));
    result.resize(length > 0 ? std::size_t(length) : 0);
    return result;
}

}  // namespace

GameHoldsFile::GameHoldsFile(const std::string& path)
    : handle_(reinterpret_cast<std::intptr_t>(
          ::CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr))) {
    if (reinterpret_cast<HANDLE>(handle_) == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path);
}

GameHoldsFile::~GameHoldsFile() {
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace testsupport
