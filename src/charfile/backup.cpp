#include "charfile/backup.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "charfile/errors.h"
#include "fileio/file.h"

namespace charfile {

namespace {

constexpr const char* kBackupsUnder = "/duskmarrow-editor/backups/";
constexpr unsigned kFolderMode = 0700;
constexpr unsigned kBackupMode = 0600;

std::string lastPart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Order {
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

// "20261216T181502Z" or with "-N", N from 2 and without leading zeros.
std::optional<Order> orderOf(const std::string& name) {
    if (name.size() < 16 || !digits(name, 0, 8) || name[8] != 'T' || !digits(name, 9, 6) ||
        name[15] != 'Z')
        return std::nullopt;
    if (name.size() == 16)
        return Order{name.substr(0, 15), 1};
    const std::size_t count = name.size() - 17;
    if (name[16] != '-' || count == 0 || count > 9 || !digits(name, 17, count) || name[17] == '0')
        return std::nullopt;
    const unsigned long suffix = std::stoul(name.substr(17));
    if (suffix < 2)
        return std::nullopt;
    return Order{name.substr(0, 15), suffix};
}

}  // namespace

std::string backupFolderFrom(const char* xdgDataHome, const std::string& home,
                             const std::string& openedPath) {
    const std::string dataHome =
        xdgDataHome && xdgDataHome[0] == '/' ? std::string(xdgDataHome) : home + "/.local/share";
    return dataHome + kBackupsUnder + lastPart(openedPath);
}

std::string backupFolderFor(const std::string& openedPath) {
    return backupFolderFrom(std::getenv("XDG_DATA_HOME"), fileio::homeFolder(), openedPath);
}

std::string backupName(std::time_t when, int attempt) {
    std::tm utc{};
    ::gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return attempt <= 1 ? text : text + ("-" + std::to_string(attempt));
}

int firstFreeAttempt(const std::vector<std::string>& names, std::time_t when) {
    const std::string second = backupName(when, 1).substr(0, 15);
    unsigned long highest = 0;
    for (const std::string& name : names) {
        if (const auto order = orderOf(name); order && order->time == second)
            highest = std::max(highest, order->suffix);
    }
    return static_cast<int>(std::min<unsigned long>(highest, 1000000000)) + 1;
}

std::vector<std::string> backupsToRemove(const std::vector<std::string>& names,
                                         const std::string& justWritten, std::size_t keep) {
    std::vector<std::pair<Order, std::string>> backups;
    for (const std::string& name : names) {
        if (const auto order = orderOf(name); order && name != justWritten)
            backups.emplace_back(*order, name);
    }
    // The one just written counts among the kept, wherever its time puts it.
    if (keep > 0 && std::find(names.begin(), names.end(), justWritten) != names.end())
        --keep;
    std::sort(backups.begin(), backups.end(), std::greater<>());
    std::vector<std::string> removed;
    for (std::size_t i = keep; i < backups.size(); ++i) removed.push_back(backups[i].second);
    return removed;
}

Backup::Backup(std::string folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)) {}

Backup Backup::write(const std::string& openedPath, const std::vector<std::uint8_t>& bytes) {
    const std::string folder = backupFolderFor(openedPath);
    try {
        fileio::makeFolders(folder, kFolderMode);
        std::vector<std::string> names = fileio::listFolder(folder);
        const std::time_t now = std::time(nullptr);
        const int first = firstFreeAttempt(names, now);
        std::string name = fileio::writeNewFile(
            folder, [&](int attempt) { return backupName(now, first + attempt - 1); }, bytes,
            kBackupMode);
        names.push_back(name);
        for (const std::string& old : backupsToRemove(names, name))
            fileio::removeFile(folder + "/" + old);
        return Backup(folder, std::move(name));
    } catch (const EInOutError& error) {
        throw EBackupError(folder, error.ErrorCode());
    }
}

void Backup::makeDurable() const {
    try {
        fileio::syncFileAndFolder(folder_ + "/" + name_);
    } catch (const EInOutError& error) {
        throw EBackupError(folder_, error.ErrorCode());
    }
}

}  // namespace charfile
