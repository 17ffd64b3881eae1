// The controls of Form1 as the window's behaviour sees them: small interfaces
// of the kinds the form is built from, each with the events that its handlers
// hang on. A front end implements them on its toolkit's real controls and
// raises the events when the real control reports them; the behaviour never
// sees a toolkit. Texts are UTF-8.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace editor {

// A handler hung on a control's event.
using TNotifyEvent = std::function<void()>;

// Raises an event that may have no handler.
template <class Event, class... Args>
void raise(const Event& event, Args&&... args) {
    if (event)
        event(std::forward<Args>(args)...);
}

class TControl {
  public:
    virtual ~TControl() = default;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

// The main window itself.
class TWindow {
  public:
    virtual ~TWindow() = default;
    // Closes the window, which ends the program.
    virtual void close() = 0;
    TNotifyEvent OnClose;  // the window is closing (its close button, the system menu, close())
};

class TButton : public TControl {
  public:
    TNotifyEvent OnClick;
};

// A read-only one-line edit.
class TEdit : public TControl {
  public:
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

// A drop-down list of fixed items that offers only its items.
class TComboBox : public TControl {
  public:
    // -1 when nothing is selected.
    virtual int itemIndex() const = 0;
    // The program's pick: raises no OnChange.
    virtual void setItemIndex(int index) = 0;
    TNotifyEvent OnChange;  // the user picked an item
};

// A page control; pages are numbered from 0 in the order of their tabs.
class TPageControl {
  public:
    virtual ~TPageControl() = default;
    virtual int activePage() const = 0;
    virtual void setActivePage(int page) = 0;
};

// A report list of fixed rows, numbered from 0: a caption in the first column
// and at most one value in the second. A row without any value differs from a
// row whose value is the empty text.
class TListView : public TControl {
  public:
    virtual int rowCount() const = 0;
    virtual std::string caption(int row) const = 0;
    virtual void setCaption(int row, const std::string& caption) = 0;
    virtual std::optional<std::string> value(int row) const = 0;
    virtual void setValue(int row, const std::optional<std::string>& value) = 0;
    // The list reported a change of an item (it became current, by the mouse or
    // the keyboard); the program's own writes of captions and values report nothing.
    std::function<void(int row)> OnChange;
    // A left click in the list, on the current row as well as another, or the
    // keyboard's click on the focused row.
    TNotifyEvent OnClick;
};

// The numeric field with its spin button (numeric_field.h holds its rules).
// The program reads and writes its text only.
class TSpinEdit : public TControl {
  public:
    virtual std::string text() const = 0;
    // The program's text: shown whole, never brought into range; raises
    // OnChange only when it differs from the text shown.
    virtual void setText(const std::string& text) = 0;
    virtual long long maxValue() const = 0;
    // Never changes the text.
    virtual void setMaxValue(long long maxValue) = 0;
    TNotifyEvent OnChange;  // once for every real change of the text
};

}  // namespace editor
