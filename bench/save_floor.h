// The save's floor: every step a save with a backup promises, in plain POSIX
// and in the fewest calls that keep the promise, no check beyond the calls'
// results. bench/README.md lists the promises it keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Where the flush of the backups' folder falls: after the new file is named,
// as the save did first, or before it, which spares a journal commit.
enum class BackupsFlush { AfterNewFileNamed, BeforeNewFileNamed };

// One save of the file at `path` (its bytes read, a byte changed, written
// back) with its backup under `dataHome`/duskmarrow-editor/backups/<name>:
// 1. the file's folder opened and locked alone (flock); the name looked at
//    (not a link), the file opened without following one, fstat (regular);
//    read whole, one byte more to see that it ended; a write lease taken;
// 2. the backup levels opened without following links, each checked to be the
//    user's and written by nobody else (fstat); one listing of the last level
//    for the next number and for the pruning;
// 3. the backup and its origin note (the path, the backup's length and
//    CRC-32C) written as unnamed files (O_TMPFILE), both written back together
//    and flushed, then named (backup first);
// 4. the new file unnamed beside the file, given the original's owner, group,
//    extended attributes and mode, flushed, named; the backups' folder flushed;
// 5. the lease and the name checked (the path still names the file read), the
//    names exchanged (renameat2 RENAME_EXCHANGE), the file exchanged out
//    checked to be the one read and removed, the lease released, the file
//    closed, its folder flushed, the lock released;
// 6. the backups beyond 20 removed, each before its origin note.
void promisedSave(const std::string& dataHome, const std::string& path, BackupsFlush flush);

}  // namespace bench
