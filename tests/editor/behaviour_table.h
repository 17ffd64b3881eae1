// What the behaviour tables share: a fresh window of the test program's front
// end through its driver, character files in a temporary folder, and a user's
// usual steps. The tables themselves are compiled into every front end's test
// program (see form_driver.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "character_file_builder.h"
#include "form_driver.h"
#include "temp_dir.h"

namespace tables {

using testsupport::CharacterFileBuilder;

inline std::uint32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t at,
                            std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= std::uint32_t(bytes.at(at + i)) << (8 * i);
    return value;
}

inline std::optional<std::string> noValue() {
    return std::nullopt;
}

class BehaviourTable : public ::testing::Test {
  public:
    std::string write(const CharacterFileBuilder& builder,
                      const std::string& name = "hero.chr") const {
        return builder.writeTo(dir.file(name));
    }

    // "Open..." answered with `path`.
    void openPath(const std::string& path) {
        window->answerFileDialog(path);
        window->click(Control::Button1);
    }

    // Opens `builder`'s file through "Open..." and its dialog.
    std::string open(const CharacterFileBuilder& builder, const std::string& name = "hero.chr") {
        const std::string path = write(builder, name);
        openPath(path);
        return path;
    }

    // Types `keys` into the numeric field of `list`'s page for `row` and presses its "Set".
    void setRow(List list, int row, const std::string& keys) {
        window->clickRow(list, row);
        const bool attributes = list == List::ListView1;
        window->type(attributes ? Control::SpinEdit1 : Control::SpinEdit2, keys);
        window->click(attributes ? Control::Button3 : Control::Button4);
    }

    std::vector<std::string> errorTexts() {
        std::vector<std::string> texts;
        for (const auto& error : window->takeErrors()) texts.push_back(error.text);
        return texts;
    }

    std::string currentFileName();
    int currentAttributeRow();
    // Everything an open or an edit may change, one line per item, so that a
    // difference names what changed.
    std::vector<std::string> windowState();

    testsupport::TempDir dir;
    std::unique_ptr<FormDriver> window = makeFormDriver();
};

// How a row is taken into the field: a click on it, or the arrows to it and Space.
enum class Taking { Click, Keyboard };

inline void PrintTo(Taking taking, std::ostream* out) {
    *out << (taking == Taking::Click ? "a click" : "Space");
}

// The tables that hold for a row taken either way; each instantiates its own
// suite with kBothTakings and takingName.
class TakenRows : public BehaviourTable, public ::testing::WithParamInterface<Taking> {
  public:
    void take(List list, int row) {
        if (GetParam() == Taking::Click)
            window->clickRow(list, row);
        else
            window->takeRowByKeyboard(list, row);
    }
};

inline const auto kBothTakings = ::testing::Values(Taking::Click, Taking::Keyboard);

inline std::string takingName(const ::testing::TestParamInfo<Taking>& info) {
    return info.param == Taking::Click ? "Click" : "Space";
}

}  // namespace tables
