// Image files of real file systems attached to loop devices and mounted, for
// the tests that need a block device: a kernel file system (ext4) for power
// cuts, a FUSE driver that mounts only block devices.
#pragma once

#include <string>

namespace testsupport {

// Runs `command` through the shell, its output dropped; true when it exited 0.
bool run(const std::string& command);

// The loop device `image` is attached to, or "" when it cannot be.
std::string attachLoop(const std::string& image);

// The image `image` mounted on `folder` (made when missing) with `mount`
// ("mount -t ext4 -o ro", a FUSE driver), through a loop device unless
// `throughLoop` is false, for as long as this lives; unmounted and detached
// also when a test fails. refusal() says why it is not mounted, when it is not.
class LoopMount final {
  public:
    LoopMount(std::string image, std::string folder, const std::string& mount,
              bool throughLoop = true);
    ~LoopMount();
    LoopMount(const LoopMount&) = delete;
    LoopMount& operator=(const LoopMount&) = delete;

    const std::string& refusal() const { return refusal_; }
    const std::string& folder() const { return folder_; }

  private:
    std::string image_;
    std::string folder_;
    std::string loop_;
    std::string refusal_;
    bool mounted_ = false;
};

// An ext4 image of `megabytes` at `image`, made afresh; "" or why it cannot be.
std::string makeExt4Image(const std::string& image, int megabytes);

// What a power cut right now would leave of `image`: a copy of the image as
// the disk holds it (nothing flushed first), checked and repaired as a boot
// would (e2fsck -p, its journal replayed), at `copy`. "" or what went wrong.
std::string copyAsAfterPowerCut(const std::string& image, const std::string& copy);

}  // namespace testsupport
