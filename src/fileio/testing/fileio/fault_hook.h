// The test seam of the file layer: a hook that can make any of its calls fail.
// Compiled into the library that ships; declared only here, on an include root
// that the test kit alone adds.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace fileio {

// Every call the layer makes, for fault injection.
enum class Call {
    Open,             // opening an existing file
    Seek,             // positioning in an open file
    Read,             // one read; a transfer loops and so may make several
    Write,            // one write; likewise
    Sync,             // fsync of a file
    Close,            // the file is closed even when this call is made to fail
    Stat,             // following symbolic links, reading a file's kind, mode, owner and identity
    Lock,             // the lock of a file's folder (or of the file itself) against other savers
    Lease,            // taking the write lease of a file to be saved, and asking for it again
    CreateTemp,       // a new file, unnamed where the system allows, else hidden
    Chown,            // giving the new file the original's owner and group
    Chmod,            // giving the new file the original's permission bits
    ListAttributes,   // the names of a file's extended attributes (ACLs among them)
    GetAttribute,     // the value of one of them
    SetAttribute,     // giving the new file one of the original's attributes
    RemoveAttribute,  // taking from the new file one the original lacks
    Link,             // naming a new file
    Rename,           // the commit point of a replace
    SyncFolder,       // fsync of the folder after the rename
    Remove,           // discarding a new file after a failure, or an old backup
    MakeFolder,       // one level of a folder that does not exist yet
    ListFolder,       // the names in a folder
    OpenFolder,       // a folder opened: of the backups (its owner, mode and name limit read),
                      // or the one a file to read or save lies in, a long path piece by piece
};

// What an injected fault does to a call: fail it with the system's error
// `error` (an errno, EINTR retried like a real interruption; on Windows a Win32
// error code), or, for Read and Write only, let it
// transfer nothing as if the file ended or the disk took no more bytes, or at
// most `atMost` bytes (0: no limit), as a system may do at any time.
struct Fault {
    int error = 0;
    bool stopShort = false;
    std::size_t atMost = 0;
};

// Process-wide hook, consulted before every call; nullopt lets the call run.
// Pass an empty function to remove it. Only the test kit's FaultInjector sets it.
using FaultHook = std::function<std::optional<Fault>(Call)>;
void setFaultHook(FaultHook hook);

}  // namespace fileio
