// Folders and files that are written once under a name of their own: what the
// backups need from the system.
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <utility>

#include "fileio/file.h"
#include "fileio/folder.h"
#include "fileio/io_error.h"
#include "fileio/win32_path.h"
#include "folder_system.h"
#include "win32_call.h"

namespace fileio {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Held without sharing deletion, a folder can be neither renamed nor removed
// while the backups work in it: Windows' stand-in for names relative to an open
// folder. A reparse point (a link) is opened as itself, not followed.
HANDLE openFolder(const std::string& path, bool followLinks) {
    const std::wstring name = win32Path(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    win32Call(Call::OpenFolder, [&] {
        handle = ::CreateFileW(
            name.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
            OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    return handle;
}

bool isMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

struct LocalFreer {
    void operator()(void* memory) const { ::LocalFree(memory); }
};

std::vector<std::uint8_t> tokenPart(TOKEN_INFORMATION_CLASS which) {
    HANDLE token = nullptr;
    std::vector<std::uint8_t> part;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return part;
    DWORD size = 0;
    ::GetTokenInformation(token, which, nullptr, 0, &size);
    part.resize(size);
    if (!::GetTokenInformation(token, which, part.data(), size, &size))
        part.clear();
    ::CloseHandle(token);
    return part;
}

bool isWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
    return ::IsWellKnownSid(sid, type) != 0;
}

// The user's own: owned by the user (or by the owner the user's token gives
// new objects, such as the administrators), and no ACE lets anyone else but
// the system and the administrators add, remove or re-permit its files.
bool privateToUser(HANDLE folder) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(folder, SE_FILE_OBJECT,
                          OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                          &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const std::unique_ptr<void, LocalFreer> freeing(descriptor);
    const auto user = tokenPart(TokenUser);
    const auto defaultOwner = tokenPart(TokenOwner);
    if (user.empty())
        return false;
    const PSID userSid = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    const PSID ownerSid = defaultOwner.empty()
                              ? userSid
                              : reinterpret_cast<const TOKEN_OWNER*>(defaultOwner.data())->Owner;
    if (!owner || (!::EqualSid(owner, userSid) && !::EqualSid(owner, ownerSid)))
        return false;
    if (!dacl)
        return false;  // no DACL: everyone may do everything
    constexpr ACCESS_MASK kChanges = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD |
                                     DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        ACE_HEADER* header = nullptr;
        if (!::GetAce(dacl, index, reinterpret_cast<void**>(&header)))
            return false;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
            continue;
        const auto* ace = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
        const PSID sid = const_cast<DWORD*>(&ace->SidStart);
        if ((ace->Mask & kChanges) == 0 || ::EqualSid(sid, userSid) || ::EqualSid(sid, ownerSid) ||
            isWellKnown(sid, WinLocalSystemSid) || isWellKnown(sid, WinBuiltinAdministratorsSid) ||
            isWellKnown(sid, WinCreatorOwnerSid))
            continue;
        return false;
    }
    return true;
}

// A new file complete and flushed under a hidden name, so that its final name
// never shows a part of it, nor, after a power cut, an empty file.
std::wstring writeHidden(const std::string& folder, const std::vector<std::uint8_t>& contents) {
    for (int attempt = 0;; ++attempt) {
        const std::wstring path = win32Path(folder) + L"\\" + hiddenSaveName();
        HANDLE handle = INVALID_HANDLE_VALUE;
        if (!win32Call(Call::CreateTemp, [&] {
                handle = ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_HIDDEN, nullptr);
                return handle != INVALID_HANDLE_VALUE;
            })) {
            if (::GetLastError() == ERROR_FILE_EXISTS && attempt < 100)
                continue;
            raiseLastError(folder);
        }
        File file = FileFactory::adopt(handle, folder);
        try {
            file.writeExact(contents.data(), contents.size());
            file.sync();
            file.close();
        } catch (const EInOutError&) {
            file.closeQuietly();
            ::DeleteFileW(path.c_str());
            throw;
        }
        return path;
    }
}

// The hidden file under the first free of the names; false: none was free.
bool nameHidden(const std::wstring& hidden, const std::string& folder,
                const std::function<std::string(int)>& nameFor, int attempts, std::string& given) {
    const Naming naming = firstFreeName(nameFor, attempts, [&](const std::string& name) -> long {
        const std::wstring target = win32Path(folder + "\\" + name);
        if (!win32Call(Call::Link, [&] {
                return ::MoveFileExW(hidden.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
            }))
            return static_cast<long>(::GetLastError());
        // Shown under its name, no longer hidden.
        ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        return 0;
    });
    if (naming.error == 0) {
        given = naming.name;
        return true;
    }
    ::DeleteFileW(hidden.c_str());
    if (!nameTaken(naming.error))
        raiseFromSystem(naming.error, folder);
    return false;
}

}  // namespace

std::string parentFolderOf(const std::string& folder) {
    const auto separator = folder.find_last_of("/\\");
    if (separator == std::string::npos || separator == 0)
        return {};
    const std::string parent = folder.substr(0, separator);
    // "C:" alone is no folder to make.
    return parent.size() == 2 && parent[1] == ':' ? std::string{} : parent;
}

long makeFolderLevel(const std::string& folder, unsigned) {
    // No mode here: a new folder inherits its parent's DACL.
    const std::wstring name = win32Path(folder);
    if (win32Call(Call::MakeFolder, [&] { return ::CreateDirectoryW(name.c_str(), nullptr); }))
        return 0;
    return static_cast<long>(::GetLastError());
}

bool folderExists(long error) {
    return error == ERROR_ALREADY_EXISTS;
}

bool parentIsMissing(long error) {
    return error == ERROR_PATH_NOT_FOUND;
}

bool nameTaken(long error) {
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

void makeSubfolder(int, const std::string& atPath, const std::string& name, unsigned mode) {
    const std::string path = pathIn(atPath, name);
    if (const long error = makeFolderLevel(path, mode); error != 0 && !folderExists(error))
        raiseFromSystem(error, path);
}

void raiseFolderMissing(const std::string& path) {
    raiseFromWin32(ERROR_PATH_NOT_FOUND, path);
}

void closeFolder(int fd) noexcept {
    ::CloseHandle(handleOf(fd));
}

std::optional<Folder> Folder::openExisting(const std::string& path) {
    const HANDLE handle = openFolder(path, true);
    if (handle == INVALID_HANDLE_VALUE && isMissing(::GetLastError()))
        return std::nullopt;
    if (handle == INVALID_HANDLE_VALUE)
        raiseLastError(path);
    return Folder(descriptorOf(handle), path);
}

std::optional<Folder> Folder::openPrivate(const std::string& name) const {
    const std::string path = pathOf(name);
    const HANDLE handle = openFolder(path, false);
    if (handle == INVALID_HANDLE_VALUE && isMissing(::GetLastError()))
        return std::nullopt;
    if (handle == INVALID_HANDLE_VALUE)
        raiseLastError(path);
    Folder folder(descriptorOf(handle), path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!win32Call(Call::OpenFolder, [&] { return ::GetFileInformationByHandle(handle, &info); }))
        raiseLastError(path);
    // A link in its place could lead anywhere: as good as another's folder.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !privateToUser(handle))
        throw EFolderNotPrivate(path);
    return folder;
}

std::string Folder::pathOf(const std::string& name) const {
    return pathIn(path_, name);
}

std::size_t Folder::nameLimit() const {
    // In UTF-16 units; the longest UTF-8 name of that many is three bytes each,
    // so the byte count stays within it wherever the name is cut.
    // A file system that does not tell has the usual 255; a failing device
    // fails the backup.
    DWORD limit = 0;
    if (!win32Call(Call::OpenFolder, [&] {
            return ::GetVolumeInformationByHandleW(handleOf(fd_), nullptr, 0, nullptr, &limit,
                                                   nullptr, nullptr, 0);
        })) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED &&
            error != ERROR_INVALID_PARAMETER)
            raiseFromWin32(error, path_);
        return 255;
    }
    return limit > 0 ? limit : 255;
}

std::vector<std::string> Folder::list() const {
    const std::wstring pattern = win32Path(path_) + L"\\*";
    WIN32_FIND_DATAW entry{};
    HANDLE search = INVALID_HANDLE_VALUE;
    if (!win32Call(Call::ListFolder, [&] {
            search = ::FindFirstFileW(pattern.c_str(), &entry);
            return search != INVALID_HANDLE_VALUE;
        })) {
        if (::GetLastError() == ERROR_FILE_NOT_FOUND)
            return {};
        raiseLastError(path_);
    }
    std::vector<std::string> names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(narrow(name));
    } while (::FindNextFileW(search, &entry));
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    if (error != ERROR_NO_MORE_FILES)
        raiseFromWin32(error, path_);
    return names;
}

std::optional<FileFacts> Folder::factsOf(const std::string& name) const {
    const std::wstring path = win32Path(pathOf(name));
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!win32Call(Call::Stat, [&] {
            return ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info);
        })) {
        if (isMissing(::GetLastError()))
            return std::nullopt;
        raiseLastError(pathOf(name));
    }
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        return std::nullopt;
    const auto size =
        static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    // 100-ns intervals since 1601 to seconds since 1970.
    const std::uint64_t ticks = (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                info.ftLastWriteTime.dwLowDateTime;
    const auto modified = static_cast<std::time_t>(ticks / 10000000ull) - 11644473600ll;
    return FileFacts{size, modified};
}

// No reparse point followed; one larger than `limit` raises code 31.
OpenedRegular openRegular(int, const std::string&, const std::string& path, std::uint64_t limit) {
    const std::wstring wide = win32Path(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (!win32Call(Call::Open, [&] {
            handle = ::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            return handle != INVALID_HANDLE_VALUE;
        }))
        raiseLastError(path);
    File file = FileFactory::adopt(handle, path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!win32Call(Call::Stat,
                   [&] {
                       return ::GetFileType(handle) == FILE_TYPE_DISK &&
                              ::GetFileInformationByHandle(handle, &info);
                   }) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        raiseFromWin32(ERROR_ACCESS_DENIED, path);
    const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (size > limit)
        raiseTooLarge(path);
    return {std::move(file), size};
}

void raiseTooLarge(const std::string&) {
    throw EInOutError(31);
}

std::string Folder::writeNewFile(const std::function<std::string(int)>& nameFor,
                                 const std::vector<std::uint8_t>& contents, unsigned) const {
    std::string name;
    if (!nameHidden(writeHidden(path_, contents), path_, nameFor, 10000, name))
        throw EInOutError(31);
    return name;
}

std::string Folder::writeNewFilePair(const std::function<std::string(int)>& nameFor,
                                     const std::vector<std::uint8_t>& contents,
                                     const std::string& suffix,
                                     const std::vector<std::uint8_t>& companion, unsigned) const {
    // Each is flushed as it is written; both before either is named.
    const std::wstring first = writeHidden(path_, contents);
    std::wstring second;
    try {
        second = writeHidden(path_, companion);
    } catch (const EInOutError&) {
        ::DeleteFileW(first.c_str());
        throw;
    }
    std::string name;
    if (!nameHidden(first, path_, nameFor, 10000, name)) {
        ::DeleteFileW(second.c_str());
        throw EInOutError(31);
    }
    std::string besideName;
    try {
        if (nameHidden(
                second, path_, [&](int) { return name + suffix; }, 10000, besideName))
            return name;
    } catch (const EInOutError&) {
        ::DeleteFileW(win32Path(pathOf(name)).c_str());
        throw;
    }
    ::DeleteFileW(win32Path(pathOf(name)).c_str());
    throw EInOutError(31);
}

void Folder::createFile(const std::string& name, const std::vector<std::uint8_t>& contents,
                        unsigned) const {
    std::string given;
    if (!nameHidden(
            writeHidden(path_, contents), path_, [&](int) { return name; }, 1, given))
        throw EInOutError(31);
}

// A search for the hidden names' pattern costs no more than a look at the
// listing given.
void Folder::removeLeftoversOfKilledSaves(const std::vector<std::string>&) const {
    fileio::removeLeftoversOfKilledSaves(win32Path(path_));
}

bool Folder::remove(const std::string& name) const {
    const std::wstring path = win32Path(pathOf(name));
    if (win32Call(Call::Remove, [&] { return ::DeleteFileW(path.c_str()); }))
        return true;
    if (isMissing(::GetLastError()))
        return false;
    raiseLastError(pathOf(name));
}

void Folder::sync() const {
    // Windows flushes no folder: every name here was given with
    // MOVEFILE_WRITE_THROUGH, which makes it last.
}

}  // namespace fileio
