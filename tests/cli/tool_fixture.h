// The characters the tool's tests work on, and a fixture that runs the tool in
// a scratch folder with a scratch data home (every save writes a backup).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "character_file_builder.h"
#include "scratch_data_home.h"
#include "temp_dir.h"
#include "tool_run.h"

namespace clitest {

// An Amazon on Normal, not "Profi", every row present (both presence bytes 0xFF).
inline testsupport::CharacterFileBuilder hero() {
    testsupport::CharacterFileBuilder builder;
    builder.name("Hero").classByte(0).difficultyByte(0).statusByte(8).levelByte(12).levelWord(12);
    builder.strength(30).energy(25).dexterity(20).vitality(15).statPoints(5).skillPoints(3);
    builder.life(300).mana(100).stamina(200).experience(1000).gold(500).stash(-1);
    for (std::size_t i = 0; i < 30; ++i) builder.skill(i, static_cast<std::uint8_t>(i * 3));
    return builder;
}

// No optional row (presence 0xCF and 0x1F), a class byte and a status byte
// that no choice shows, difficulty 3 ("Normal"), a level word above 255.
inline testsupport::CharacterFileBuilder lean() {
    testsupport::CharacterFileBuilder builder;
    builder.statPresence(0xCF).wealthPresence(0x1F);
    builder.name("Lean").classByte(7).difficultyByte(3).statusByte(12).levelByte(4).levelWord(1000);
    builder.strength(-1).energy(2).dexterity(3).vitality(4).life(5).mana(6).stamina(7);
    for (std::size_t i = 0; i < 30; ++i) builder.skill(i, static_cast<std::uint8_t>(i + 1));
    return builder;
}

using Edit = std::function<void(testsupport::CharacterFileBuilder&)>;

class ToolTest : public ::testing::Test {
  protected:
    std::string put(const std::string& name, const testsupport::CharacterFileBuilder& builder) {
        builder.writeTo(folder.file(name));
        return name;
    }
    ToolRun run(std::vector<std::string> arguments, std::string input = {}) {
        ToolStart start;
        start.arguments = std::move(arguments);
        start.input = std::move(input);
        start.folder = folder.path().string();
        return runTool(start);
    }
    std::vector<std::uint8_t> bytesOf(const std::string& name) const {
        return testsupport::readFileBytes(folder.file(name));
    }
    // The backups of files named `name`, without the files that record their origin.
    std::size_t backupsOf(const std::string& name) const {
        const std::filesystem::path backups = dataHome.backupsOf(name);
        if (!std::filesystem::exists(backups))
            return 0;
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(backups))
            count += entry.path().extension() != ".origin";
        return count;
    }
    // The file after a command: `base` with `edit` applied, or unchanged and no backup.
    void expectFile(const std::string& name, testsupport::CharacterFileBuilder base,
                    const Edit& edit) {
        const auto before = base.bytes();
        if (edit)
            edit(base);
        EXPECT_EQ(bytesOf(name), base.bytes());
        EXPECT_EQ(backupsOf(name), base.bytes() == before ? 0u : 1u);
    }

    testsupport::ScratchDataHome dataHome;
    testsupport::TempDir folder;
};

}  // namespace clitest
