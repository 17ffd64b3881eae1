// A test's own Form1: the real window on the screen, its dialogs replaced by
// seams (the next file the dialog answers, the error boxes shown), and a
// scratch folder for character files.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "temp_dir.h"
#include "win32/form1_window.h"

namespace win32test {

struct ShownError {
    std::string caption;
    std::string text;
};

// The name a screen reader hears for a control, through the system's MSAA.
std::wstring accessibleName(HWND control);

class Form1Test : public ::testing::Test {
  protected:
    Form1Test();
    ~Form1Test() override;

    HWND at(std::string_view id) const { return window_.control(id); }
    HWND dialog() const { return window_.hwnd(); }
    void pump() const;

    // The file chooser's next answer; nothing means a cancel.
    void answerFileDialog(std::optional<std::string> path) { nextFile_ = std::move(path); }
    // Presses "Open..." with the dialog answering `path`.
    void openThroughDialog(const std::string& path);
    std::string text(std::string_view id) const;
    bool enabled(std::string_view id) const;
    std::string cell(std::string_view list, int row, int column) const;
    int activePage(std::string_view tabs) const;
    // The control's place in its parent's client area.
    RECT placeOf(std::string_view id) const;

    testsupport::TempDir folder_;
    win32::Form1Window window_;
    std::optional<std::string> nextFile_;
    int fileDialogs_ = 0;
    std::vector<ShownError> errors_;
};

}  // namespace win32test
