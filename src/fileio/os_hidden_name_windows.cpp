/*
 * Builds the names of the hidden files a save writes beside the original, and removes those that
 * saves of dead processes left behind. A name is the prefix, the computer's cleaned name, the
 * process id and a per-process counter. processOf reads a name back by the same parts and answers
 * only for names of this host and of another process. removeLeftoversOfKilledSaves lists the
 * folder for the prefix and deletes each such file whose process has ended.
 */
#include <windows.h>

#include <atomic>
#include <cwchar>
#include <optional>
#include <string>

#include "win32_call.h"

namespace fileio {

namespace {

constexpr const wchar_t* kHiddenPrefix = L".duskmarrow-save.";
// Longer computer names are cut to 40 characters, the same in names made and names read back.
constexpr std::size_t kHostLength = 40;

// The computer's name in letters, digits and '-' only, so that the pattern
// can be read back and every file system takes it.
const std::wstring& hostPart() {
    static const std::wstring host = [] {
        wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
        if (!::GetComputerNameW(name, &size))
            name[0] = L'\0';
        std::wstring part;
        for (const wchar_t* c = name; *c != L'\0' && part.size() < kHostLength; ++c) {
            const bool plain = (*c >= L'a' && *c <= L'z') || (*c >= L'A' && *c <= L'Z') ||
                               (*c >= L'0' && *c <= L'9') || *c == L'-';
            part += plain ? *c : L'_';
        }
        // An empty or unreadable computer name becomes "_", so the host field is never empty.
        return part.empty() ? std::wstring(L"_") : part;
    }();
    return host;
}

bool allOf(const std::wstring& text, const wchar_t* digits, std::size_t longest) {
    return !text.empty() && text.size() <= longest &&
           text.find_first_not_of(digits) == std::wstring::npos;
}

// The process a hidden name of this host names; nullopt for any other name.
std::optional<DWORD> processOf(const std::wstring& name) {
    const std::wstring prefix = kHiddenPrefix + hostPart() + L".";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const std::wstring rest = name.substr(prefix.size());
    const auto dot = rest.find(L'.');
    // The process field takes at most 10 decimal digits, as a DWORD does, and the counter at most
    // 8 hex digits, as a 32-bit unsigned does: ".1234.1f" gives process 1234.
    if (dot == std::wstring::npos || !allOf(rest.substr(0, dot), L"0123456789", 10) ||
        !allOf(rest.substr(dot + 1), L"0123456789abcdef", 8))
        return std::nullopt;
    const unsigned long process = std::wcstoul(rest.substr(0, dot).c_str(), nullptr, 10);
    // This process's own files are never taken as leftovers, even while it is still saving.
    if (process == 0 || process == ::GetCurrentProcessId())
        return std::nullopt;
    return static_cast<DWORD>(process);
}

// No process of that id, or one that has ended and is only not yet reaped.
bool processIsGone(DWORD process) {
    const HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (!handle)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool ended = ::GetExitCodeProcess(handle, &code) && code != STILL_ACTIVE;
    ::CloseHandle(handle);
    return ended;
}

}  // namespace

std::wstring hiddenSaveName() {
    static std::atomic<unsigned> counter{0};
    wchar_t suffix[32];
    // The counter makes each call's name new within the process: process 1234's second name ends
    // ".1234.1".
    std::swprintf(suffix, 32, L".%lu.%x", ::GetCurrentProcessId(), counter.fetch_add(1));
    return kHiddenPrefix + hostPart() + suffix;
}

void removeLeftoversOfKilledSaves(const std::wstring& folder) {
    WIN32_FIND_DATAW entry{};
    const std::wstring pattern = folder + L"\\" + kHiddenPrefix + L"*";
    HANDLE search = INVALID_HANDLE_VALUE;
    // A folder that cannot be listed, or holds no matching file, ends the tidying without error.
    if (!win32Call(Call::ListFolder, [&] {
            search = ::FindFirstFileW(pattern.c_str(), &entry);
            return search != INVALID_HANDLE_VALUE;
        }))
        return;
    do {
        const std::wstring name = entry.cFileName;
        if (const auto process = processOf(name); process && processIsGone(*process)) {
            const std::wstring path = folder + L"\\" + name;
            win32Call(Call::Remove, [&] { return ::DeleteFileW(path.c_str()); });
        }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
}

}  // namespace fileio
