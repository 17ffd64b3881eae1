// The controls of the editor's menus and dialogs, beside Form1's own
// (controls.h): the same kind of small interfaces, with the events their
// handlers hang on. Texts are UTF-8.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/controls.h"

namespace editor {

// An item of a menu. A disabled item stays in its menu, greyed.
class TMenuItem : public TControl {
  public:
    TNotifyEvent OnClick;
};

// A modal dialog owned by the main window, of a fixed size.
class TDialog {
  public:
    virtual ~TDialog() = default;
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;
    // Closes the dialog: the main window takes the input again.
    virtual void close() = 0;
};

// A label, which may be hidden.
class TLabel {
  public:
    virtual ~TLabel() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
};

// A report list whose rows the program fills, a text in each column; at most
// one row is selected at a time.
class TReportList : public TControl {
  public:
    // Replaces every row; none is selected afterwards. Raises nothing.
    virtual void setRows(const std::vector<std::vector<std::string>>& rows) = 0;
    virtual int rowCount() const = 0;
    virtual std::string text(int row, int column) const = 0;
    // -1 when no row is selected.
    virtual int selected() const = 0;
    // The program's selection: raises nothing.
    virtual void setSelected(int row) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    // The user selected another row, or none (-1), by the mouse or the keyboard.
    std::function<void(int row)> OnChange;
    // A double click on a row.
    TNotifyEvent OnDblClick;
};

}  // namespace editor
