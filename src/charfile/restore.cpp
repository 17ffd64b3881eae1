/*
 * Restores a character file from the backups kept for it, lists those backups with their damage,
 * and returns a backup's raw bytes. Every public function starts by opening the backup folder for
 * the path. backupsIn then walks the backups and classes each by the origin its note records, and
 * checked reads one and judges whether it is a whole character matching its recorded proof.
 * restoreHeld holds the file, picks a backup by name or by search, and then creates or replaces
 * the file.
 */
#include "charfile/restore.h"

#include <algorithm>

#include "backed_up_replace.h"
#include "charfile/backup.h"
#include "charfile/character_file.h"
#include "charfile/errors.h"
#include "fileio/file.h"
#include "fileio/folder.h"

namespace charfile {

namespace {

// A restored file that did not exist is made as any new file is, within the umask.
constexpr unsigned kNewFileMode = 0666;

// The listed entry, together with the origin and proof read from its note; both are nullopt when
// the backup has no note.
struct Located {
    BackupEntry entry;
    std::optional<std::string> origin;
    std::optional<BackupProof> proof;
};

// Why the bytes of a backup are no character: the reader's error; "" when they are one.
std::string damageOf(const std::vector<std::uint8_t>& bytes) {
    // Any std::exception the reader throws counts as damage, and its message becomes the reason.
    try {
        ReadCharacterBytes(bytes);
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

std::vector<Located> backupsIn(const fileio::Folder& folder, const std::string& ownOrigin) {
    std::vector<Located> found;
    for (const std::string& name : backupsNewestFirst(folder.list())) {
        const auto facts = folder.factsOf(name);
        if (!facts)
            continue;
        auto note = noteOf(folder, name);
        std::optional<std::string> origin;
        std::optional<BackupProof> proof;
        if (note) {
            origin = std::move(note->origin);
            proof = note->proof;
        }
        // No note gives Unknown, an origin equal to this file's gives ThisFile, and any other
        // origin gives SameName.
        const BackupOrigin kind = !origin                ? BackupOrigin::Unknown
                                  : *origin == ownOrigin ? BackupOrigin::ThisFile
                                                         : BackupOrigin::SameName;
        found.push_back({{name, *backupTime(name), facts->size, kind}, std::move(origin), proof});
    }
    return found;
}

// The bytes of a backup, or why it is damaged: unreadable, or no whole character.
struct Checked {
    std::vector<std::uint8_t> bytes;
    std::string damage;
};

// A backup whose note records its length and checksum must have those bytes;
// one of the older form, without them, only has to read as a character.
Checked checked(const fileio::Folder& folder, const Located& backup) {
    Checked result;
    try {
        result.bytes = folder.readFile(backup.entry.name, kLargestCharacterFile);
    } catch (const EInOutError& error) {
        result.damage = error.what();
        return result;
    }
    result.damage = damageOf(result.bytes);
    // The proof is compared only when the bytes already read as a character, so the reader's
    // message wins when both checks fail.
    if (result.damage.empty() && backup.proof && proofOf(result.bytes) != *backup.proof)
        result.damage = "its bytes are not the ones its origin file records";
    return result;
}

template <typename Step>
auto inBackupFolder(const fileio::Folder& folder, Step step) {
    try {
        return step();
    } catch (const EInOutError& error) {
        // Only EInOutError is translated, and it keeps its error code; any other exception passes
        // through unchanged.
        throw EBackupFolderError(folder.path(), error.ErrorCode());
    }
}

// The file held for the replace; nullopt: no file of that name in an existing folder.
std::optional<fileio::HeldFile> heldIfThere(const std::string& path) {
    try {
        return fileio::HeldFile::open(path, fileio::Hold::Save);
    } catch (const EInOutError& error) {
        // Only code 2 counts as an absent file; any other code, such as 3 for a missing folder, is
        // raised again.
        if (error.ErrorCode() == 2)
            return std::nullopt;
        throw;
    }
}

ERestoreError noBackupNamed(const std::string& name, const std::string& folder) {
    return ERestoreError("There is no backup named \"" + name + "\" in \"" + folder + "\".");
}

const Located& named(const std::vector<Located>& backups, const std::string& name,
                     const std::string& path, const fileio::Folder& folder) {
    const auto it = std::find_if(backups.begin(), backups.end(),
                                 [&](const Located& backup) { return backup.entry.name == name; });
    if (it == backups.end())
        throw noBackupNamed(name, folder.path());
    // A backup of unknown origin can still be restored by name; only one recorded as taken from
    // another file is refused.
    if (it->entry.origin == BackupOrigin::SameName)
        throw ERestoreError("The backup \"" + name + "\" was taken from \"" + *it->origin +
                            "\", not from \"" + path + "\".");
    return *it;
}

void createFrom(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const auto folder = fileio::Folder::openExisting(fileio::folderPartOf(path));
    if (!folder)
        throw EInOutError(3);
    folder->createFile(fileio::fileNameOf(path), bytes, kNewFileMode);
}

RestoredBackup restoreHeld(const std::string& path, const std::optional<std::string>& backupName) {
    const auto folder = openBackupFolder(path);
    if (!folder)
        throw ERestoreError("No backup was taken from \"" + path + "\".");
    auto held = heldIfThere(path);
    const auto current =
        held ? std::optional(readHeldBytes(*held)) : std::optional<std::vector<std::uint8_t>>();
    const auto backups =
        inBackupFolder(*folder, [&] { return backupsIn(*folder, backupOrigin(path)); });

    RestoredBackup restored;
    std::vector<std::uint8_t> bytes;
    if (backupName) {
        const Located& chosen = named(backups, *backupName, path, *folder);
        Checked backup = checked(*folder, chosen);
        if (!backup.damage.empty())
            throw ERestoreError("The backup \"" + chosen.entry.name + "\" is damaged (" +
                                backup.damage + "); it was not restored.");
        // Assigns only the BackupEntry part, so passedOver keeps its contents.
        static_cast<BackupEntry&>(restored) = chosen.entry;
        bytes = std::move(backup.bytes);
    } else {
        // `own` counts backups of this file; damaged ones are noted in passedOver, while ones
        // identical to the current bytes are skipped without a note.
        std::size_t own = 0;
        bool chosen = false;
        for (const Located& backup : backups) {
            if (backup.entry.origin != BackupOrigin::ThisFile)
                continue;
            ++own;
            Checked read = checked(*folder, backup);
            if (!read.damage.empty()) {
                restored.passedOver.push_back(backup.entry);
                restored.passedOver.back().damaged = true;
                continue;
            }
            // With no current file, `current` is nullopt and never equals the bytes, so the first
            // undamaged own backup is taken. Example: the first is damaged, the second equals the
            // file and the third differs; the third is restored, and passedOver holds only the
            // first.
            if (read.bytes != current) {
                static_cast<BackupEntry&>(restored) = backup.entry;
                bytes = std::move(read.bytes);
                chosen = true;
                break;
            }
        }
        if (own == 0)
            throw ERestoreError("No backup was taken from \"" + path + "\".");
        // This message is given only when every own backup is damaged; any mix of damaged and
        // identical backups falls through to the next message.
        if (!chosen && restored.passedOver.size() == own)
            throw ERestoreError("Every backup taken from \"" + path +
                                "\" is damaged; none was restored.");
        if (!chosen)
            throw ERestoreError("Every backup taken from \"" + path +
                                "\" holds what the file holds now.");
    }
    // A file that did not exist is created; a file already holding these bytes is not written, but
    // the chosen entry is still returned.
    if (!current)
        createFrom(path, bytes);
    else if (auto now = *current; now != bytes)
        replaceWithBackup(*held, now, [&](std::vector<std::uint8_t>& put) { put = bytes; });
    return restored;
}

}  // namespace

std::vector<BackupEntry> ListBackups(const std::string& path) {
    const auto folder = openBackupFolder(path);
    if (!folder)
        return {};
    std::vector<BackupEntry> entries;
    for (Located& backup :
         inBackupFolder(*folder, [&] { return backupsIn(*folder, backupOrigin(path)); })) {
        // Listing reads every backup in full to set `damaged`; a read failure marks that backup
        // damaged rather than failing the whole list.
        backup.entry.damaged = !checked(*folder, backup).damage.empty();
        entries.push_back(std::move(backup.entry));
    }
    return entries;
}

std::vector<std::uint8_t> ReadBackupBytes(const std::string& path, const std::string& backupName) {
    const auto folder = openBackupFolder(path);
    // The name must parse as a backup time and exist in the folder; the bytes are returned without
    // any damage check.
    if (!folder || !backupTime(backupName) || !folder->factsOf(backupName))
        throw noBackupNamed(backupName, folder ? folder->path() : backupFolderFor(path));
    return inBackupFolder(*folder,
                          [&] { return folder->readFile(backupName, kLargestCharacterFile); });
}

RestoredBackup RestoreCharacter(const std::string& path,
                                const std::optional<std::string>& backupName) {
    return inUsersWords([&] { return restoreHeld(path, backupName); });
}

}  // namespace charfile
