#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>

#include "fileio/file.h"
#include "fileio/io_error.h"
#include "fileio/win32_path.h"
#include "win32_call.h"

namespace fileio {

namespace {

struct LocalFreer {
    void operator()(void* memory) const { ::LocalFree(memory); }
};

// The original as the save found it: held open, sharing only deletion, so that
// no other program can write it (or hold it for writing) until the commit.
struct Original {
    File held;
    std::wstring path;
    FILE_BASIC_INFO basic{};
    std::unique_ptr<void, LocalFreer> security;  // owns `dacl`
    PACL dacl = nullptr;
    bool daclProtected = false;
};

Original holdOriginal(const std::string& path) {
    const std::wstring name = win32Path(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (!win32Call(Call::Open, [&] {
            handle = ::CreateFileW(name.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return handle != INVALID_HANDLE_VALUE;
        }))
        raiseLastError(path);
    Original original{FileFactory::adopt(handle, path), name, {}, nullptr, nullptr, false};
    // The file a symbolic link ends at: renaming over the link would replace it.
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            handle, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            break;
        if (length < final.size()) {
            original.path = final.substr(0, length);
            break;
        }
        final.resize(length);
    }
    if (!win32Call(Call::Stat, [&] {
            return ::GetFileInformationByHandleEx(handle, FileBasicInfo, &original.basic,
                                                  sizeof original.basic);
        }))
        raiseLastError(path);
    if (::GetFileType(handle) != FILE_TYPE_DISK ||
        (original.basic.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        raiseFromWin32(ERROR_ACCESS_DENIED, path);
    return original;
}

// false: the DACL cannot be read, so no new file could be given it.
bool readDacl(Original& original) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD error = ERROR_SUCCESS;
    win32Call(Call::GetAttribute, [&] {
        error = ::GetSecurityInfo(FileFactory::handle(original.held), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION, nullptr, nullptr, &original.dacl,
                                  nullptr, &descriptor);
        ::SetLastError(error);
        return error == ERROR_SUCCESS;
    });
    if (error != ERROR_SUCCESS || !descriptor)
        return false;
    original.security.reset(descriptor);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (::GetSecurityDescriptorControl(descriptor, &control, &revision))
        original.daclProtected = (control & SE_DACL_PROTECTED) != 0;
    return true;
}

// A file system or a policy that does not let the new file take what the
// original has: the save writes in place instead.
bool notSupportedOrPermitted(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_PRIVILEGE_NOT_HELD ||
           error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ||
           error == ERROR_INVALID_PARAMETER;
}

std::wstring folderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring nameOf(const std::wstring& path) {
    return path.substr(path.find_last_of(L'\\') + 1);
}

struct NewFile {
    File file;
    std::wstring path;
};

// Hidden beside the original; nullopt when the folder takes no new file.
std::optional<NewFile> createBeside(const Original& original, const std::string& errorPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0;; ++attempt) {
        wchar_t suffix[32];
        std::swprintf(suffix, 32, L".%lx.%x", ::GetCurrentProcessId(), counter.fetch_add(1));
        const std::wstring path = folderOf(original.path) + L"\\." + nameOf(original.path) + suffix;
        HANDLE handle = INVALID_HANDLE_VALUE;
        if (win32Call(Call::CreateTemp, [&] {
                handle = ::CreateFileW(path.c_str(), GENERIC_WRITE | WRITE_DAC | DELETE, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
                return handle != INVALID_HANDLE_VALUE;
            }))
            return NewFile{FileFactory::adopt(handle, errorPath), path};
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
            return std::nullopt;
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100)
            raiseFromWin32(error, errorPath);
    }
}

void discard(NewFile& fresh) {
    fresh.file.closeQuietly();
    win32Call(Call::Remove, [&] { return ::DeleteFileW(fresh.path.c_str()); });
}

// The original's attributes, creation time and DACL; false: not supported or
// not permitted here.
bool giveOriginalsAccess(const NewFile& fresh, const Original& original,
                         const std::string& errorPath) {
    FILE_BASIC_INFO basic{};
    basic.CreationTime = original.basic.CreationTime;
    basic.FileAttributes =
        original.basic.FileAttributes != 0 ? original.basic.FileAttributes : FILE_ATTRIBUTE_NORMAL;
    if (!win32Call(Call::SetAttribute, [&] {
            return ::SetFileInformationByHandle(FileFactory::handle(fresh.file), FileBasicInfo,
                                                &basic, sizeof basic);
        })) {
        if (notSupportedOrPermitted(::GetLastError()))
            return false;
        raiseLastError(errorPath);
    }
    const SECURITY_INFORMATION which =
        DACL_SECURITY_INFORMATION |
        (original.daclProtected ? PROTECTED_DACL_SECURITY_INFORMATION
                                : UNPROTECTED_DACL_SECURITY_INFORMATION);
    DWORD error = ERROR_SUCCESS;
    win32Call(Call::Chmod, [&] {
        error = ::SetSecurityInfo(FileFactory::handle(fresh.file), SE_FILE_OBJECT, which, nullptr,
                                  nullptr, original.dacl, nullptr);
        ::SetLastError(error);
        return error == ERROR_SUCCESS;
    });
    if (error == ERROR_SUCCESS)
        return true;
    if (notSupportedOrPermitted(error))
        return false;
    raiseFromWin32(error, errorPath);
}

enum class Attempt { Renamed, InPlace };

Attempt replaceThroughNewFile(Original& original, const std::vector<std::uint8_t>& contents,
                              const std::string& errorPath) {
    auto fresh = createBeside(original, errorPath);
    if (!fresh)
        return Attempt::InPlace;
    try {
        fresh->file.writeExact(contents.data(), contents.size());
        if (!giveOriginalsAccess(*fresh, original, errorPath)) {
            discard(*fresh);
            return Attempt::InPlace;
        }
        fresh->file.sync();
        // A name that is open cannot be renamed over, nor a file renamed while
        // this process holds it unshared: both handles go just before the commit.
        // The bytes are flushed, so what the close could report no longer
        // concerns them.
        fresh->file.closeQuietly();
        original.held.closeQuietly();
        if (!win32Call(Call::Rename, [&] {
                return ::MoveFileExW(fresh->path.c_str(), original.path.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            })) {
            const DWORD error = ::GetLastError();
            // Another program opened the file in that moment: a refusal, never a
            // write in place into a file that someone else has open.
            raiseFromWin32(error == ERROR_ACCESS_DENIED ? ERROR_SHARING_VIOLATION : error,
                           errorPath);
        }
    } catch (const EInOutError&) {
        discard(*fresh);
        throw;
    }
    return Attempt::Renamed;
}

void writeInPlace(const std::string& path, const std::vector<std::uint8_t>& contents) {
    File file = File::openExisting(path);
    file.writeExact(contents.data(), contents.size());
    file.sync();
    file.close();
}

}  // namespace

Replacement replaceContents(const std::string& path, const std::vector<std::uint8_t>& contents,
                            const std::function<void()>& beforeInPlace) {
    Original original = holdOriginal(path);
    if (readDacl(original) && replaceThroughNewFile(original, contents, path) == Attempt::Renamed)
        return Replacement::Renamed;
    original.held.closeQuietly();
    beforeInPlace();
    writeInPlace(path, contents);
    return Replacement::InPlace;
}

}  // namespace fileio
