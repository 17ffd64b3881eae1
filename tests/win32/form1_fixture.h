// A test's own Form1: the real window on the screen, its dialogs replaced by
// seams (the next file the dialog answers, the error boxes shown), and a
// scratch folder for character files.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "temp_dir.h"
#include "win32/form1_window.h"

namespace win32test {

struct ShownError {
    std::string caption;
    std::string text;
};

class Form1Test : public ::testing::Test {
  protected:
    Form1Test();
    ~Form1Test() override;

    HWND at(win32::ControlId id) const { return window_.control(id); }
    HWND dialog() const { return window_.hwnd(); }
    void pump() const;

    // The file chooser's next answer; nothing means a cancel.
    void answerFileDialog(std::optional<std::string> path) { nextFile_ = std::move(path); }
    // Presses "Open..." with the dialog answering `path`.
    void openThroughDialog(const std::string& path);
    std::string text(win32::ControlId id) const;
    bool enabled(win32::ControlId id) const;
    std::string cell(win32::ControlId list, int row, int column) const;
    int activePage(win32::ControlId tabs) const;
    // The control's place in its parent's client area.
    RECT placeOf(win32::ControlId id) const;

    testsupport::TempDir folder_;
    win32::Form1Window window_;
    std::optional<std::string> nextFile_;
    int fileDialogs_ = 0;
    std::vector<ShownError> errors_;
};

}  // namespace win32test
