/*
 * Test helpers that run shell tools to make ext4 images, attach them to loop devices, mount them,
 * and produce the disk state a power cut would leave. Every command goes through run or popen.
 * LoopMount attaches and mounts in its constructor, then unmounts before detaching in its
 * destructor, reporting failures there as test failures. makeExt4Image and copyAsAfterPowerCut
 * return an empty string on success and a reason otherwise.
 */
#include "loop_device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace testsupport {

bool run(const std::string& command) {
    // The braces make the redirection cover every part of a compound command, such as one joined
    // by || or &&. system returns 0 only when the shell exited with 0.
    return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0;
}

std::string attachLoop(const std::string& image) {
    // losetup -f --show picks a free device and prints its path on a single line.
    std::FILE* out = ::popen(("losetup -f --show '" + image + "' 2>/dev/null").c_str(), "r");
    if (out == nullptr)
        return {};
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, out) != nullptr;
    ::pclose(out);
    std::string device = read ? line : "";
    // Drops the trailing newline so the path can be quoted into later commands.
    if (!device.empty() && device.back() == '\n')
        device.pop_back();
    return device;
}

LoopMount::LoopMount(std::string image, std::string folder, const std::string& mount,
                     bool throughLoop)
    : image_(std::move(image)), folder_(std::move(folder)) {
    ::mkdir(folder_.c_str(), 0755);
    if (throughLoop) {
        loop_ = attachLoop(image_);
        if (loop_.empty()) {
            refusal_ = "no loop device for the image (losetup -f refused)";
            // mounted_ stays false, so the destructor tries no unmount, and loop_ is empty, so it
            // detaches nothing.
            return;
        }
    }
    mounted_ = run(mount + " '" + (throughLoop ? loop_ : image_) + "' '" + folder_ + "'");
    if (!mounted_)
        refusal_ = "cannot mount the image: " + mount;
}

LoopMount::~LoopMount() {
    const std::string quoted = "'" + folder_ + "'";
    // Unmounts before detaching, since the loop device backs the mount. fusermount handles FUSE
    // drivers and umount the kernel ext4. ADD_FAILURE marks the test failed without throwing from
    // the destructor.
    if (mounted_ && !run("fusermount -u " + quoted + " || umount " + quoted))
        ADD_FAILURE() << "cannot unmount " << folder_;
    if (!loop_.empty() && !run("losetup -d '" + loop_ + "'"))
        ADD_FAILURE() << "cannot detach " << loop_;
}

std::string makeExt4Image(const std::string& image, int megabytes) {
    if (!run("command -v mkfs.ext4 && command -v e2fsck && command -v losetup"))
        return "mkfs.ext4, e2fsck or losetup is missing";
    // truncate makes a file of the given size in megabytes, and -F lets mkfs.ext4 format a regular
    // file without asking.
    if (!run("truncate -s " + std::to_string(megabytes) + "M '" + image + "' && mkfs.ext4 -q -F '" +
             image + "'"))
        return "cannot make an ext4 image";
    return {};
}

std::string copyAsAfterPowerCut(const std::string& image, const std::string& copy) {
    if (!run("cp --sparse=always '" + image + "' '" + copy + "'"))
        return "cannot copy the image";
    // 0: clean, 1: errors corrected; more is a file system a boot would not mount.
    const int status = std::system(("e2fsck -p -f '" + copy + "' >/dev/null 2>&1").c_str());
    // A status of -1 means system could not start the shell, and an abnormal end of e2fsck also
    // counts as a failure.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return "e2fsck of the copy failed with " + std::to_string(WEXITSTATUS(status));
    return {};
}

}  // namespace testsupport
