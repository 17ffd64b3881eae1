// What a held file decides alike on every system, over the steps each system
// makes in its own way (os_held_file_*.cpp): how long a busy file is waited
// for, whether a replace goes through a new file or writes in place, and the
// write in place itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fileio/file.h"

namespace fileio {

using Clock = std::chrono::steady_clock;
// How long an open waits for the editor's other savers to let go, and a save
// for other programs to close the file.
constexpr auto kLockPatience = std::chrono::seconds(3);
constexpr auto kLeasePatience = std::chrono::milliseconds(200);
constexpr auto kPollInterval = std::chrono::milliseconds(10);

// Repeats `attempt` for as long as it answers that it found the file busy, at
// most for `patience`. true: still busy when the patience was spent.
template <typename Attempt>
bool stillBusyAfter(Clock::duration patience, Attempt attempt) {
    const auto deadline = Clock::now() + patience;
    for (;;) {
        if (!attempt())
            return false;
        if (Clock::now() >= deadline)
            return true;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// What every system's held file has: the open file, whether a replace has
// touched it yet, and the caller's last step before the file changes.
struct HeldCommon {
    std::string path;  // as given, for the errors
    File file;
    bool touched = false;
    std::function<void()> beforeCommit = nullptr;

    void settle() {
        if (beforeCommit)
            std::exchange(beforeCommit, nullptr)();
    }
};

// The backup is on the disk before this begins: the write is not all or
// nothing. `Held` is a system's HeldFile::State.
template <typename Held>
void writeInPlace(Held& held, const std::vector<std::uint8_t>& contents) {
    held.settle();
    held.checkStillHeld();
    held.file.seek(0);
    held.touched = true;
    held.file.writeExact(contents.data(), contents.size());
    held.file.truncateAt(static_cast<std::int64_t>(contents.size()));
    held.file.sync();
}

// A new file takes the name unless that would lose something: the file's
// other names (hard links) would keep the old bytes, a folder that keeps its
// names (append-only, immutable) would keep the new file's for ever, and an
// original whose access cannot be read cannot be given to a new file. A new
// file the system refuses to make, to give that access or to rename falls back
// to the write in place as well.
template <typename Held>
Replacement replaceHeld(Held& held, const std::vector<std::uint8_t>& contents,
                        const std::function<void()>& beforeCommit) {
    held.beforeCommit = beforeCommit;
    bool renamed = false;
    if (held.nameCount() <= 1 && !held.folderKeepsItsNames()) {
        if (const auto access = held.originalAccess())
            renamed = held.throughNewFile(*access, contents);
    }
    if (!renamed)
        writeInPlace(held, contents);
    held.afterReplace(renamed);
    return renamed ? Replacement::Renamed : Replacement::InPlace;
}

}  // namespace fileio
