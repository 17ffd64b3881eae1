#include "charfile/backup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "charfile/errors.h"
#include "fileio/file.h"

namespace charfile {

namespace {

constexpr unsigned kFolderMode = 0700;
constexpr unsigned kBackupMode = 0600;
constexpr const char* kOriginSuffix = ".origin";
// A recorded path is never longer than this; more is not an origin file.
constexpr std::size_t kLongestOrigin = 1 << 20;

// A backup's place in its history: the sequence number of the save that took
// it, then, for names of the older form that have none (0), the time and the
// suffix in the name.
struct Order {
    unsigned long long sequence;
    std::string time;
    unsigned long suffix;
    friend auto operator<=>(const Order&, const Order&) = default;
};

bool digits(const std::string& text, std::size_t from, std::size_t count) {
    return text.size() >= from + count &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// "20261216T181502Z" at `from`.
bool holdsTime(const std::string& name, std::size_t from) {
    return name.size() >= from + 16 && digits(name, from, 8) && name[from + 8] == 'T' &&
           digits(name, from + 9, 6) && name[from + 15] == 'Z';
}

// The same, as the whole rest of `name`.
bool isTime(const std::string& name, std::size_t from) {
    return name.size() == from + 16 && holdsTime(name, from);
}

constexpr std::size_t kSequenceDigits = 6;
constexpr std::size_t kLongestSequence = 18;

// "000042-20261216T181502Z": the sequence in at least six digits, more only
// without a leading zero, so that each number has one name. The older form,
// "20261216T181502Z" or with "-N", N from 2 and without leading zeros.
std::optional<Order> orderOf(const std::string& name) {
    const std::size_t dash = name.find('-');
    if (dash != std::string::npos && dash >= kSequenceDigits && dash <= kLongestSequence &&
        digits(name, 0, dash) && (dash == kSequenceDigits || name[0] != '0') &&
        isTime(name, dash + 1)) {
        const unsigned long long sequence = std::stoull(name.substr(0, dash));
        if (sequence == 0)
            return std::nullopt;
        return Order{sequence, name.substr(dash + 1, 15), 1};
    }
    if (!holdsTime(name, 0))
        return std::nullopt;
    if (name.size() == 16)
        return Order{0, name.substr(0, 15), 1};
    const std::size_t count = name.size() - 17;
    if (name[16] != '-' || count == 0 || count > 9 || !digits(name, 17, count) || name[17] == '0')
        return std::nullopt;
    const unsigned long suffix = std::stoul(name.substr(17));
    if (suffix < 2)
        return std::nullopt;
    return Order{0, name.substr(0, 15), suffix};
}

// Where the time stands in a backup's name.
std::size_t timeAt(const std::string& name) {
    const std::size_t dash = name.find('-');
    return dash != std::string::npos && isTime(name, dash + 1) ? dash + 1 : 0;
}

bool validUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// FNV-1a: short, stable across builds, and enough to tell cut names apart.
std::string shortHash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(hex, 12);
}

std::string dataHome() {
    return fileio::dataFolder();
}

// The level a name refers to must be a child of its folder.
void checkFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        throw EInOutError(3);
}

// "name.origin" stands for its backup "name" when a free suffix is sought.
std::vector<std::string> backupNamesBehind(std::vector<std::string> names) {
    const std::string suffix = kOriginSuffix;
    for (std::string& name : names) {
        if (name.size() > suffix.size() && name.ends_with(suffix))
            name.resize(name.size() - suffix.size());
    }
    return names;
}

}  // namespace

std::string backupFolderName(const std::string& fileName, std::size_t nameLimit) {
    const std::string hash = "~" + shortHash(fileName);
    if (fileName.size() <= nameLimit || nameLimit <= hash.size())
        return fileName;
    std::size_t keep = nameLimit - hash.size();
    if (validUtf8(fileName)) {
        while (keep > 0 && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) --keep;
    }
    return fileName.substr(0, keep) + hash;
}

std::string backupFolderFor(const std::string& openedPath) {
    const std::string backups =
        fileio::pathIn(fileio::pathIn(dataHome(), "duskmarrow-editor"), "backups");
    return fileio::pathIn(backups, backupFolderName(fileio::fileNameOf(openedPath), 255));
}

std::string backupOrigin(const std::string& openedPath) {
    return fileio::absolutePath(openedPath);
}

std::string backupName(unsigned long long sequence, std::time_t when) {
    // The calendar of <chrono>, not gmtime_r, which not every C library has.
    using namespace std::chrono;
    const auto time = floor<seconds>(system_clock::from_time_t(when));
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[64];
    std::snprintf(text, sizeof text, "%06llu-%04d%02u%02uT%02d%02d%02dZ", sequence,
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<std::time_t> backupTime(const std::string& name) {
    if (!orderOf(name))
        return std::nullopt;
    const std::size_t at = timeAt(name);
    const auto field = [&](std::size_t from, std::size_t count) {
        return std::stoi(name.substr(at + from, count));
    };
    using namespace std::chrono;
    const year_month_day date{year{field(0, 4)}, month{static_cast<unsigned>(field(4, 2))},
                              day{static_cast<unsigned>(field(6, 2))}};
    const auto time =
        sys_days{date} + hours{field(9, 2)} + minutes{field(11, 2)} + seconds{field(13, 2)};
    return system_clock::to_time_t(time_point_cast<system_clock::duration>(time));
}

std::string originFileOf(const std::string& backupName) {
    return backupName + kOriginSuffix;
}

namespace {

// The highest sequence among `names` that the editor could have made. Saves
// number their backups one after another and pruning keeps the newest of each
// history, so the newest kKept numbers of a folder lie close together: a few
// numbers far above the rest (planted by hand) are not the history's.
unsigned long long highestOwnSequence(const std::vector<std::string>& names) {
    std::vector<unsigned long long> numbers;
    for (const std::string& name : names) {
        if (const auto order = orderOf(name); order && order->sequence > 0)
            numbers.push_back(order->sequence);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::size_t top = numbers.size();
    while (top > 0) {
        // The group of numbers at the top, each within kBackupsKept of the next.
        std::size_t from = top - 1;
        while (from > 0 && numbers[from] - numbers[from - 1] <= kBackupsKept) --from;
        if (from == 0 || top - from >= kBackupsKept)
            break;
        top = from;
    }
    return top == 0 ? 0 : numbers[top - 1];
}

// A backup's place given the folder's highest own sequence: a number above it
// orders nothing, and the name counts as one of the older form, by its time.
std::optional<Order> orderAmong(const std::string& name, unsigned long long highest) {
    auto order = orderOf(name);
    if (order && order->sequence > highest)
        order->sequence = 0;
    return order;
}

}  // namespace

unsigned long long nextSequence(const std::vector<std::string>& names) {
    return std::min(highestOwnSequence(names), 999999999999999990ull) + 1;
}

namespace {

// The backups among `names`, newest first, pointing into `names`: sorted
// without copying a name.
std::vector<const std::string*> newestFirst(const std::vector<std::string>& names) {
    const unsigned long long highest = highestOwnSequence(names);
    std::vector<std::pair<Order, const std::string*>> backups;
    for (const std::string& name : names) {
        if (auto order = orderAmong(name, highest))
            backups.emplace_back(std::move(*order), &name);
    }
    std::sort(backups.begin(), backups.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : *a.second > *b.second;
    });
    std::vector<const std::string*> sorted;
    sorted.reserve(backups.size());
    for (const auto& backup : backups) sorted.push_back(backup.second);
    return sorted;
}

}  // namespace

std::vector<std::string> backupsNewestFirst(const std::vector<std::string>& names) {
    std::vector<std::string> sorted;
    for (const std::string* name : newestFirst(names)) sorted.push_back(*name);
    return sorted;
}

std::vector<std::string> backupsToRemove(
    const std::vector<std::string>& names, const std::string& justWritten,
    const std::function<std::optional<std::string>(const std::string&)>& originOf,
    std::size_t keep) {
    const bool written = std::find(names.begin(), names.end(), justWritten) != names.end();
    // Each origin, and the unknown one, is a history of its own; the one just
    // written counts among the kept of its own, wherever its name puts it.
    std::unordered_map<std::optional<std::string>, std::size_t> kept;
    if (written)
        ++kept[originOf(justWritten)];
    std::vector<std::string> beyond;
    for (const std::string* name : newestFirst(names)) {
        if (*name != justWritten && ++kept[originOf(*name)] > keep)
            beyond.push_back(*name);
    }
    return beyond;
}

std::optional<fileio::Folder> openBackupFolder(const std::string& openedPath) {
    const std::string home = dataHome();
    std::string folder = fileio::pathIn(home, "duskmarrow-editor");
    try {
        auto level = fileio::Folder::openExisting(home);
        for (const char* name : {"duskmarrow-editor", "backups"}) {
            if (!level)
                return std::nullopt;
            folder = level->pathOf(name);
            level = level->openPrivate(name);
        }
        if (!level)
            return std::nullopt;
        const std::string name =
            backupFolderName(fileio::fileNameOf(openedPath), level->nameLimit());
        folder = level->pathOf(name);
        checkFolderName(name);
        return level->openPrivate(name);
    } catch (const fileio::EFolderNotPrivate& error) {
        throw EBackupFolderError(error.path(), 5);
    } catch (const EInOutError& error) {
        throw EBackupFolderError(folder, error.ErrorCode());
    }
}

BackupProof proofOf(const std::vector<std::uint8_t>& bytes) {
    // CRC-32C (Castagnoli), reflected, eight bytes a step through eight tables
    // of 256: a large file's backup is summed several times faster than a
    // byte a step, which had cost a 1 MiB save half its time.
    static const auto tables = [] {
        std::array<std::array<std::uint32_t, 256>, 8> entries{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? (c >> 1) ^ 0x82F63B78u : c >> 1;
            entries[0][i] = c;
        }
        for (std::size_t k = 1; k < 8; ++k) {
            for (std::size_t i = 0; i < 256; ++i)
                entries[k][i] = (entries[k - 1][i] >> 8) ^ entries[0][entries[k - 1][i] & 0xFFu];
        }
        return entries;
    }();
    const auto word = [](const std::uint8_t* at) {
        return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
               static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
    };
    std::uint32_t crc = 0xFFFFFFFFu;
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; at += 8, left -= 8) {
        const std::uint32_t low = crc ^ word(at);
        const std::uint32_t high = word(at + 4);
        crc = tables[7][low & 0xFFu] ^ tables[6][(low >> 8) & 0xFFu] ^
              tables[5][(low >> 16) & 0xFFu] ^ tables[4][low >> 24] ^ tables[3][high & 0xFFu] ^
              tables[2][(high >> 8) & 0xFFu] ^ tables[1][(high >> 16) & 0xFFu] ^
              tables[0][high >> 24];
    }
    for (; left > 0; ++at, --left) crc = tables[0][(crc ^ *at) & 0xFFu] ^ (crc >> 8);
    return {bytes.size(), crc ^ 0xFFFFFFFFu};
}

std::vector<std::uint8_t> noteText(const std::string& origin,
                                   const std::vector<std::uint8_t>& bytes) {
    const BackupProof proof = proofOf(bytes);
    char tail[64];
    std::snprintf(tail, sizeof tail, "length=%llu crc32c=%08x",
                  static_cast<unsigned long long>(proof.length),
                  static_cast<unsigned>(proof.crc32c));
    std::vector<std::uint8_t> text(origin.begin(), origin.end());
    text.push_back(0);
    text.insert(text.end(), tail, tail + std::strlen(tail));
    return text;
}

namespace {

// "length=<n> crc32c=<8 hex digits>"; nullopt for anything else.
std::optional<BackupProof> proofIn(const std::string& tail) {
    const std::string lengthKey = "length=";
    const std::string crcKey = " crc32c=";
    const std::size_t crcAt = tail.find(crcKey);
    if (!tail.starts_with(lengthKey) || crcAt == std::string::npos || crcAt <= lengthKey.size() ||
        crcAt > lengthKey.size() + 19 ||
        !digits(tail, lengthKey.size(), crcAt - lengthKey.size()) ||
        tail.size() != crcAt + crcKey.size() + 8)
        return std::nullopt;
    const std::string hex = tail.substr(crcAt + crcKey.size());
    if (!std::all_of(hex.begin(), hex.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return std::nullopt;
    return BackupProof{std::stoull(tail.substr(lengthKey.size(), crcAt - lengthKey.size())),
                       static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16))};
}

}  // namespace

std::optional<BackupNote> noteOf(const fileio::Folder& folder, const std::string& backupName) {
    try {
        const auto bytes = folder.readFile(originFileOf(backupName), kLongestOrigin);
        const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
        BackupNote note{std::string(bytes.begin(), end), std::nullopt};
        if (note.origin.empty())
            return std::nullopt;
        if (end != bytes.end()) {
            note.proof = proofIn(std::string(end + 1, bytes.end()));
            // A note whose tail does not read proves nothing: its backup cannot be trusted.
            if (!note.proof)
                note.proof = BackupProof{~0ull, 0};
        }
        return note;
    } catch (const EInOutError&) {
        return std::nullopt;
    }
}

std::optional<std::string> originOf(const fileio::Folder& folder, const std::string& backupName) {
    auto note = noteOf(folder, backupName);
    if (!note)
        return std::nullopt;
    return std::move(note->origin);
}

namespace {

// The origins this process has read or written, by backup folder and name:
// each save's pruning needs every backup's, and reading them all again cost a
// save more than its own writes. An origin file is written once beside its
// backup; a name no longer listed is forgotten at the next pruning, and only
// origins that were read are kept (a backup may be listed before its origin
// file is written).
class KnownOrigins {
  public:
    std::optional<std::string> of(const fileio::Folder& folder, const std::string& name) {
        {
            const std::lock_guard lock(mutex_);
            const auto& known = byFolder_[folder.path()];
            if (const auto it = known.find(name); it != known.end())
                return it->second;
        }
        auto origin = originOf(folder, name);
        if (origin)
            remember(folder, name, *origin);
        return origin;
    }
    void remember(const fileio::Folder& folder, const std::string& name,
                  const std::string& origin) {
        const std::lock_guard lock(mutex_);
        byFolder_[folder.path()][name] = origin;
    }
    void forget(const fileio::Folder& folder, const std::string& name) {
        const std::lock_guard lock(mutex_);
        byFolder_[folder.path()].erase(name);
    }
    // One look-up per listed name, so that a folder of many histories costs
    // each save a time in step with its names, not their square.
    void keepOnly(const fileio::Folder& folder, const std::vector<std::string>& names) {
        const std::lock_guard lock(mutex_);
        auto& known = byFolder_[folder.path()];
        Origins kept;
        for (const std::string& name : names) {
            if (const auto it = known.find(name); it != known.end())
                kept.insert(known.extract(it));
        }
        known = std::move(kept);
    }

  private:
    using Origins = std::unordered_map<std::string, std::string>;
    std::mutex mutex_;
    std::unordered_map<std::string, Origins> byFolder_;
};

KnownOrigins& knownOrigins() {
    static KnownOrigins known;
    return known;
}

// The newest backup taken from `origin`, when it holds `bytes`.
std::optional<std::string> newestHolding(const fileio::Folder& folder,
                                         const std::vector<std::string>& names,
                                         const std::string& origin,
                                         const std::vector<std::uint8_t>& bytes) {
    for (const std::string* name : newestFirst(names)) {
        if (knownOrigins().of(folder, *name) != origin)
            continue;
        try {
            if (folder.holds(*name, bytes))
                return *name;
        } catch (const EInOutError&) {
            // Unreadable: a fresh backup is written instead.
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// A crash may leave an origin whose backup's name never reached the disk, or
// was pruned: nothing else would ever remove it. A backup is named before its
// origin, so one listed meanwhile is looked for again before its origin goes.
void removeOriginsWithoutBackup(const fileio::Folder& folder,
                                const std::vector<std::string>& names) {
    const std::string suffix = kOriginSuffix;
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& name : names) {
        if (!name.ends_with(suffix))
            continue;
        const std::string backup = name.substr(0, name.size() - suffix.size());
        if (!orderOf(backup) || std::binary_search(sorted.begin(), sorted.end(), backup))
            continue;
        try {
            if (!folder.factsOf(backup))
                folder.remove(name);
        } catch (const EInOutError&) {
            // Stays until a later save.
        }
    }
}

fileio::Folder makeBackupFolder(const std::string& openedPath) {
    fileio::Folder level = fileio::Folder::make(dataHome(), kFolderMode);
    for (const char* name : {"duskmarrow-editor", "backups"})
        level = level.makePrivate(name, kFolderMode);
    const std::string name = backupFolderName(fileio::fileNameOf(openedPath), level.nameLimit());
    checkFolderName(name);
    return level.makePrivate(name, kFolderMode);
}

}  // namespace

Backup::Backup(fileio::Folder folder, std::string name, bool written,
               std::vector<std::string> listed)
    : folder_(std::move(folder)),
      name_(std::move(name)),
      written_(written),
      listed_(std::move(listed)) {}

Backup Backup::take(const std::string& openedPath, const std::vector<std::uint8_t>& bytes) {
    try {
        fileio::Folder folder = makeBackupFolder(openedPath);
        const std::string origin = backupOrigin(openedPath);
        std::vector<std::string> names = folder.list();
        if (auto same = newestHolding(folder, names, origin, bytes))
            return Backup(std::move(folder), std::move(*same), false, std::move(names));
        const std::time_t now = std::time(nullptr);
        const unsigned long long next = nextSequence(backupNamesBehind(names));
        // The backup and its origin file flushed together, each before its name.
        std::string name = folder.writeNewFilePair(
            [&](int attempt) { return backupName(next + static_cast<unsigned>(attempt) - 1, now); },
            bytes, kOriginSuffix, noteText(origin, bytes), kBackupMode);
        names.push_back(name);
        names.push_back(originFileOf(name));
        Backup backup(std::move(folder), std::move(name), true, std::move(names));
        knownOrigins().remember(backup.folder_, backup.name_, origin);
        return backup;
    } catch (const fileio::EFolderNotPrivate& error) {
        throw EBackupError(error.path(), 5);
    } catch (const EInOutError& error) {
        throw EBackupError(backupFolderFor(openedPath), error.ErrorCode());
    }
}

void Backup::makeDurable() const {
    if (written_)
        folder_.sync();
}

void Backup::discard() noexcept {
    if (!written_)
        return;
    try {
        knownOrigins().forget(folder_, name_);
        folder_.remove(name_);
        folder_.remove(originFileOf(name_));
    } catch (const std::exception&) {
        // The save's own failure is the one to report; a backup too many is harmless.
    }
    written_ = false;
}

void Backup::prune() const noexcept {
    try {
        // The listing the backup was taken with: what other saves add
        // meanwhile is pruned by their own saves, or by the next one.
        const std::vector<std::string>& names = listed_;
        folder_.removeLeftoversOfKilledSaves(names);
        removeOriginsWithoutBackup(folder_, names);
        knownOrigins().keepOnly(folder_, names);
        const auto origin = [&](const std::string& name) {
            return knownOrigins().of(folder_, name);
        };
        for (const std::string& old : backupsToRemove(names, name_, origin)) {
            // The backup first, as it was named first: a crash in between
            // leaves an origin without its backup, which a later tidying
            // removes. One that cannot be removed (a folder of a backup's
            // name) stays with its origin, and the pruning goes on.
            try {
                folder_.remove(old);
                folder_.remove(originFileOf(old));
            } catch (const EInOutError&) {
            }
        }
    } catch (const std::exception&) {
        // The save has succeeded; what is not pruned now goes after the next one.
    }
}

}  // namespace charfile
