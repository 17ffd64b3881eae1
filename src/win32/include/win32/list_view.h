// A report list of fixed rows on the system's list view: a caption column and
// a value column (and any more), grid lines, one row selected at a time across the whole row, the
// selection hidden without the focus, no editing in place, headers that do not react.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/controls.h"
#include "editor/dialog_controls.h"
#include "win32/control.h"

namespace win32 {

struct Column {
    std::string caption;
    int width;  // at 96 DPI
};

// The text of a list view's cell, as the list shows it.
std::string cellTextOf(HWND list, int row, int column);

class ListView final : public editor::TListView, public Control {
  public:
    // Column 0 holds the rows' captions, column 1 their values.
    ListView(HWND parent, int id, const std::vector<Column>& columns,
             const std::vector<std::string>& rows);
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    int rowCount() const override;
    std::string caption(int row) const override;
    void setCaption(int row, const std::string& caption) override;
    std::optional<std::string> value(int row) const override;
    void setValue(int row, const std::optional<std::string>& value) override;

    LRESULT notify(const NMHDR& header) override;
    void place(const Place& place, UINT dpi) override;
    // Space and the header's notifications, before the list view sees them.
    LRESULT handleMessage(const Message& message) override;
    // Space: the keyboard's click on the focused row.
    void clickFocusedRow();

  private:
    std::string cellText(int row, int column) const;
    void setCellText(int row, int column, const std::string& text);

    std::vector<int> widths_;
    std::vector<std::optional<std::string>> values_;
};

// A report list whose rows the program fills, a text in each column: one row
// selected at a time across the whole row, the selection kept in sight
// without the focus, no editing in place, headers that do not react. Only the
// user's selections are reported; the program's own go by unheard.
class ReportList final : public editor::TReportList, public Control {
  public:
    // `name` is what a screen reader calls the list: its window's text, which
    // no list view shows.
    ReportList(HWND parent, int id, const std::vector<Column>& columns, const std::string& name);
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    void setRows(const std::vector<std::vector<std::string>>& rows) override;
    int rowCount() const override;
    std::string text(int row, int column) const override;
    int selected() const override;
    void setSelected(int row) override;
    bool visible() const override;
    void setVisible(bool visible) override;

    // A cell whose text holds a character that the list's font has no glyph
    // for is drawn in `font` (null: none); the list keeps it.
    void setFallbackFont(HFONT font);
    // The font the cell is drawn in.
    HFONT cellFont(int row, int column) const;

    LRESULT notify(const NMHDR& header) override;
    void place(const Place& place, UINT dpi) override;
    LRESULT handleMessage(const Message& message) override;

  private:
    void reportSelection();
    LRESULT customDraw(NMLVCUSTOMDRAW& draw) const;

    std::vector<int> widths_;
    int reported_ = -1;  // the selection the behaviour last heard of
    bool quiet_ = false;
    HFONT fallback_ = nullptr;
};

}  // namespace win32
