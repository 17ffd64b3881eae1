// The held file on Windows: the share modes of its one open are the lock, and
// keep other programs out until the commit, which renames the new file over
// the original (no exchange of two names exists). The decisions both systems
// share are held_file_policy.h.
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>

#include <memory>
#include <optional>
#include <utility>

#include "fileio/file.h"
#include "fileio/io_error.h"
#include "fileio/win32_path.h"
#include "held_file_policy.h"
#include "win32_call.h"

namespace fileio {

namespace {

struct LocalFreer {
    void operator()(void* memory) const { ::LocalFree(memory); }
};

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

// The path the held file has now: a symbolic link at the given name is
// followed, so that the new file lands beside the file and the link stays.
std::wstring finalPathOf(HANDLE handle, const std::wstring& given) {
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            handle, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return given;
        if (length < final.size())
            return final.substr(0, length);
        final.resize(length);
    }
}

// A call of the security functions, which return their error: ERROR_SUCCESS,
// or its error, or the one the test hook gave in its place.
template <typename Fn>
DWORD securityCall(Call call, Fn&& fn) {
    if (win32Call(call, [&] {
            const DWORD error = fn();
            ::SetLastError(error);
            return error == ERROR_SUCCESS;
        }))
        return ERROR_SUCCESS;
    return ::GetLastError();
}

// What the original's access is made of: attributes, creation time, DACL.
struct Access {
    FILE_BASIC_INFO basic{};
    std::unique_ptr<void, LocalFreer> security;  // owns `dacl`
    PACL dacl = nullptr;
    bool daclProtected = false;
};

// nullopt: the DACL cannot be read, so no new file could be given it.
std::optional<Access> accessOf(HANDLE held, const std::string& path) {
    Access access;
    if (!win32Call(Call::Stat, [&] {
            return ::GetFileInformationByHandleEx(held, FileBasicInfo, &access.basic,
                                                  sizeof access.basic);
        }))
        raiseLastError(path);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error = securityCall(Call::GetAttribute, [&] {
        return ::GetSecurityInfo(held, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                 &access.dacl, nullptr, &descriptor);
    });
    if (error != ERROR_SUCCESS || !descriptor) {
        if (error != ERROR_SUCCESS && !notSupportedOrPermitted(error))
            raiseFromWin32(error, path);
        return std::nullopt;
    }
    access.security.reset(descriptor);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (::GetSecurityDescriptorControl(descriptor, &control, &revision))
        access.daclProtected = (control & SE_DACL_PROTECTED) != 0;
    return access;
}

struct NewFile {
    File file;
    std::wstring path;
};

// Hidden beside the original, under the editor's own pattern; nullopt when the
// folder takes no new file.
std::optional<NewFile> createBeside(const std::wstring& folder, const std::string& errorPath) {
    for (int attempt = 0;; ++attempt) {
        const std::wstring path = folder + L"\\" + hiddenSaveName();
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

// false: not supported or not permitted here.
bool giveOriginalsAccess(const NewFile& fresh, const Access& original,
                         const std::string& errorPath) {
    const HANDLE handle = FileFactory::handle(fresh.file);
    FILE_BASIC_INFO basic{};
    basic.CreationTime = original.basic.CreationTime;
    basic.FileAttributes =
        original.basic.FileAttributes != 0 ? original.basic.FileAttributes : FILE_ATTRIBUTE_NORMAL;
    if (!win32Call(Call::SetAttribute, [&] {
            return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
        })) {
        if (notSupportedOrPermitted(::GetLastError()))
            return false;
        raiseLastError(errorPath);
    }
    const SECURITY_INFORMATION which =
        DACL_SECURITY_INFORMATION |
        (original.daclProtected ? PROTECTED_DACL_SECURITY_INFORMATION
                                : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const DWORD error = securityCall(Call::Chmod, [&] {
        return ::SetSecurityInfo(handle, SE_FILE_OBJECT, which, nullptr, nullptr, original.dacl,
                                 nullptr);
    });
    if (error == ERROR_SUCCESS)
        return true;
    if (notSupportedOrPermitted(error))
        return false;
    raiseFromWin32(error, errorPath);
}

// One try at opening the file to hold: ERROR_SUCCESS, or the system's answer.
DWORD tryOpen(const std::wstring& path, DWORD access, DWORD share, HANDLE& handle) {
    if (win32Call(Call::Open, [&] {
            handle = ::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            return handle != INVALID_HANDLE_VALUE;
        }))
        return ERROR_SUCCESS;
    return ::GetLastError();
}

}  // namespace

struct HeldFile::State : HeldCommon {
    std::wstring target;  // where the held file is now, links followed
    BY_HANDLE_FILE_INFORMATION identity{};

    HANDLE handle() const { return FileFactory::handle(file); }

    // Right before the commit: the path still names the held file (volume
    // serial number and file index, Windows' device and inode).
    void checkStillHeld() const {
        const HANDLE named =
            ::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (named == INVALID_HANDLE_VALUE)
            throw EFileBusy(EFileBusy::Reason::Replaced);
        BY_HANDLE_FILE_INFORMATION now{};
        const bool read =
            win32Call(Call::Stat, [&] { return ::GetFileInformationByHandle(named, &now); });
        ::CloseHandle(named);
        if (!read)
            raiseLastError(path);
        if (now.dwVolumeSerialNumber != identity.dwVolumeSerialNumber ||
            now.nFileIndexHigh != identity.nFileIndexHigh ||
            now.nFileIndexLow != identity.nFileIndexLow)
            throw EFileBusy(EFileBusy::Reason::Replaced);
    }

    // The steps of the replace's policy (held_file_policy.h).
    std::size_t nameCount() const { return identity.nNumberOfLinks; }
    // No flag keeps a Windows folder's names.
    bool folderKeepsItsNames() const { return false; }
    std::optional<Access> originalAccess() const { return accessOf(handle(), path); }
    bool throughNewFile(const Access& original, const std::vector<std::uint8_t>& contents);
    void afterReplace(bool) const { removeLeftoversOfKilledSaves(folderOf(target)); }
};

bool HeldFile::State::throughNewFile(const Access& original,
                                     const std::vector<std::uint8_t>& contents) {
    auto fresh = createBeside(folderOf(target), path);
    if (!fresh)
        return false;
    try {
        fresh->file.writeExact(contents.data(), contents.size());
        if (!giveOriginalsAccess(*fresh, original, path)) {
            discard(*fresh);
            return false;
        }
        fresh->file.sync();
        settle();
        checkStillHeld();
        // A file that is open cannot be renamed over, nor one renamed that this
        // process holds unshared: both handles go just before the commit. The
        // bytes are flushed, so what the closes could report no longer
        // concerns them.
        fresh->file.closeQuietly();
        file.closeQuietly();
        if (!win32Call(Call::Rename, [&] {
                return ::MoveFileExW(fresh->path.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            })) {
            const DWORD error = ::GetLastError();
            // Another program opened the file in that moment: a refusal, never
            // a write in place into a file that someone else has open.
            if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
                throw EFileBusy(EFileBusy::Reason::OpenElsewhere);
            raiseFromWin32(error, path);
        }
        touched = true;
    } catch (...) {
        if (!touched)
            discard(*fresh);
        throw;
    }
    return true;
}

namespace {

// Who holds the file that an open was refused: another save of ours shares
// deletion alone, a game shares nothing or not deletion. An open for deletion
// alone, which touches nothing, tells them apart.
EFileBusy::Reason holderOf(const std::wstring& wide) {
    const HANDLE probe =
        ::CreateFileW(wide.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return EFileBusy::Reason::OpenElsewhere;
    ::CloseHandle(probe);
    return EFileBusy::Reason::FolderLocked;
}

}  // namespace

HeldFile::HeldFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
HeldFile::HeldFile(HeldFile&& other) noexcept = default;
HeldFile::~HeldFile() = default;

HeldFile HeldFile::open(const std::string& path, Hold hold) {
    // A saver shares only deletion: no other program may read or write the file
    // until the commit, and none that has it open lets the save begin. Readers
    // share everything, so as not to stand in a running game's way; a read-only
    // file refuses the write access (5) to both, and is read only by ReadOnly.
    const std::wstring wide = win32Path(path);
    const DWORD access = hold == Hold::ReadOnly ? GENERIC_READ
                                                : GENERIC_READ | GENERIC_WRITE |
                                                      (hold == Hold::Save ? READ_CONTROL : 0);
    const DWORD share = hold == Hold::Save ? FILE_SHARE_DELETE
                                           : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // As long as the Linux save waits for the folder's lock: here the share
    // modes are the lock.
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS;
    if (stillBusyAfter(kLockPatience, [&] {
            error = tryOpen(wide, access, share, handle);
            return error == ERROR_SHARING_VIOLATION;
        }))
        throw EFileBusy(holderOf(wide));
    if (error != ERROR_SUCCESS)
        raiseFromWin32(error, path);
    auto state =
        std::make_unique<State>(State{{path, FileFactory::adoptRegular(handle, path)}, {}});
    if (hold == Hold::Save) {
        state->target = finalPathOf(handle, wide);
        if (!win32Call(Call::Stat,
                       [&] { return ::GetFileInformationByHandle(handle, &state->identity); }))
            raiseLastError(path);
    }
    return HeldFile(std::move(state));
}

File& HeldFile::file() {
    return state_->file;
}

const std::string& HeldFile::path() const {
    return state_->path;
}

void HeldFile::keepOthersOut() {
    // The share modes of the open keep every other program out already.
}

Replacement HeldFile::replace(const std::vector<std::uint8_t>& contents,
                              const std::function<void()>& beforeCommit) {
    return replaceHeld(*state_, contents, beforeCommit);
}

bool HeldFile::originalTouched() const {
    return state_ && state_->touched;
}

void HeldFile::close() {
    if (state_->file.isOpen())
        state_->file.close();
    state_.reset();
}

}  // namespace fileio
