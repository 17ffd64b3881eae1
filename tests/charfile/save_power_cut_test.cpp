// Power cuts, emulated on ext4 in image files on loop devices: the image is
// copied the moment a save or a restore returns, with nothing flushed first,
// checked as a boot would check it, and mounted read-only. What the command
// reported must be on that copy: the new file, and every backup with its
// origin, whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "character_file_builder.h"
#include "charfile/backup.h"
#include "charfile/character_file.h"
#include "charfile/restore.h"
#include "loop_device.h"
#include "outcome.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using charfile::CharacterImage;
using testsupport::CharacterFileBuilder;
using testsupport::LoopMount;
using testsupport::readFileBytes;

namespace {

enum class Command { Save, SaveOfHardLinkedFile, RestoreOfRemovedFile };

struct Cut {
    const char* name;
    Command command;
    bool dataHomeElsewhere;  // on a file system of its own, which the save must flush too
    bool syncFirst;          // the control: with everything flushed the method shows it all
};

// One ext4 image mounted for the test, and its copy after the cut.
struct Volume {
    std::string image;
    std::unique_ptr<LoopMount> mounted;
    std::unique_ptr<LoopMount> afterCut;
};

class PowerCut : public ::testing::TestWithParam<Cut> {
  protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root attaches and mounts loop devices";
        for (auto* volume : {&files, &data}) {
            const std::string name = volume == &files ? "files" : "data";
            volume->image = dir.file(name + ".img");
            if (const std::string refusal = testsupport::makeExt4Image(volume->image, 8);
                !refusal.empty())
                GTEST_SKIP() << refusal;
            volume->mounted =
                std::make_unique<LoopMount>(volume->image, dir.file(name), "mount -t ext4");
            if (!volume->mounted->refusal().empty())
                GTEST_SKIP() << volume->mounted->refusal();
        }
    }

    void TearDown() override {
        dataHome.reset();
        for (auto* volume : {&files, &data}) {
            volume->afterCut.reset();
            volume->mounted.reset();
        }
    }

    // Everything on both volumes flushed to their images; sync(2) would wait
    // for every disk of a busy machine.
    void flushBoth() const {
        for (const auto* volume : {&files, &data}) {
            const int fd = ::open(volume->mounted->folder().c_str(), O_RDONLY | O_DIRECTORY);
            ASSERT_NE(fd, -1);
            EXPECT_EQ(::syncfs(fd), 0);
            ::close(fd);
        }
    }

    // The copy of `volume` after the cut, mounted read-only; its folder.
    std::string afterCut(Volume& volume, const std::string& name) {
        const std::string copy = dir.file(name + "-cut.img");
        const std::string failure = testsupport::copyAsAfterPowerCut(volume.image, copy);
        EXPECT_EQ(failure, "");
        volume.afterCut =
            std::make_unique<LoopMount>(copy, dir.file(name + "-cut"), "mount -t ext4 -o ro");
        EXPECT_EQ(volume.afterCut->refusal(), "");
        return volume.afterCut->folder();
    }

    const testsupport::TempDir dir;
    Volume files;
    Volume data;
    std::unique_ptr<testsupport::ScratchDataHome> dataHome;
};

// `path` under `mounted`, as the same place under `copy`.
std::string onCopy(const std::string& path, const std::string& mounted, const std::string& copy) {
    return copy + path.substr(mounted.size());
}

TEST_P(PowerCut, WhatTheCommandReportedIsOnTheDisk) {
    const Cut cut = GetParam();
    const std::string dataBase =
        cut.dataHomeElsewhere ? data.mounted->folder() : files.mounted->folder();
    dataHome = std::make_unique<testsupport::ScratchDataHome>(dataBase);
    const std::string path = files.mounted->folder() + "/hero.chr";
    const CharacterFileBuilder builder;
    builder.writeTo(path);
    if (cut.command == Command::SaveOfHardLinkedFile)
        fs::create_hard_link(path, files.mounted->folder() + "/slot2.chr");
    CharacterImage image;
    ASSERT_EQ(testsupport::readOutcome(path, &image), "read");
    image.SkillBlock[0] = 77;
    const auto edited = CharacterFileBuilder(builder).skill(0, 77).bytes();
    std::vector<std::uint8_t> expected = edited;
    if (cut.command == Command::RestoreOfRemovedFile) {
        ASSERT_EQ(testsupport::saveOutcome(path, image), "saved");
        fs::remove(path);
        expected = builder.bytes();
    }
    flushBoth();  // the state before the command is on the disk

    if (cut.command == Command::RestoreOfRemovedFile)
        charfile::RestoreCharacter(path);
    else
        ASSERT_EQ(testsupport::saveOutcome(path, image), "saved");
    if (cut.syncFirst)
        flushBoth();

    const std::string filesCopy = afterCut(files, "files");
    const std::string dataCopy = cut.dataHomeElsewhere ? afterCut(data, "data") : filesCopy;
    ASSERT_TRUE(!HasFailure());
    EXPECT_EQ(readFileBytes(onCopy(path, files.mounted->folder(), filesCopy)), expected);
    if (cut.command == Command::SaveOfHardLinkedFile) {
        EXPECT_EQ(readFileBytes(filesCopy + "/slot2.chr"), expected);
    }
    const std::string backups = onCopy(dataHome->backupsOf("hero.chr"), dataBase, dataCopy);
    int found = 0;
    for (const std::string& name : testsupport::namesIn(backups)) {
        if (name.ends_with(".origin"))
            continue;
        SCOPED_TRACE(name);
        ++found;
        EXPECT_EQ(readFileBytes(backups + "/" + name), builder.bytes());
        const auto origin = readFileBytes(backups + "/" + charfile::originFileOf(name));
        EXPECT_EQ(origin, charfile::noteText(charfile::backupOrigin(path), builder.bytes()));
    }
    EXPECT_EQ(found, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PowerCut,
    ::testing::Values(
        Cut{"Save", Command::Save, false, false},
        Cut{"SaveWithTheDataHomeElsewhere", Command::Save, true, false},
        Cut{"SaveInPlaceOfAHardLinkedFile", Command::SaveOfHardLinkedFile, true, false},
        Cut{"RestoreThatMakesTheFileAnew", Command::RestoreOfRemovedFile, true, false},
        Cut{"ControlFlushedBeforeTheCut", Command::Save, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
