// The Qt controls as the window's behaviour sees them: each adapter reads and
// writes its widget and raises the behaviour's event when the widget reports it.
#pragma once

#include "editor/Unit1.h"
#include "editor/controls.h"

// Forward declarations are enough, because the adapters hold only references; the source file
// includes the full headers.
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace qtui {

class Form1Window;
class ReportList;
class SpinEdit;

// Only close is forwarded; the form raises this control's OnClose itself from its closeEvent.
class WindowControl final : public editor::TWindow {
  public:
    explicit WindowControl(QWidget& window) : window_(window) {}
    void close() override;

  private:
    // A reference, not ownership: the widget belongs to Qt's parent tree and must outlive the
    // adapter.
    QWidget& window_;
};

class ButtonControl final : public editor::TButton {
  public:
    explicit ButtonControl(QPushButton& button);
    bool enabled() const override;
    void setEnabled(bool enabled) override;

  private:
    QPushButton& button_;
};

class EditControl final : public editor::TEdit {
  public:
    explicit EditControl(QLineEdit& edit) : edit_(edit) {}
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    std::string text() const override;
    void setText(const std::string& text) override;

  private:
    QLineEdit& edit_;
};

class ComboBoxControl final : public editor::TComboBox {
  public:
    explicit ComboBoxControl(QComboBox& choice);
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    int itemIndex() const override;
    void setItemIndex(int index) override;

  private:
    QComboBox& choice_;
};

class PageControl final : public editor::TPageControl {
  public:
    explicit PageControl(QTabWidget& pages) : pages_(pages) {}
    int activePage() const override;
    void setActivePage(int page) override;

  private:
    QTabWidget& pages_;
};

// Rows are the list's top-level items only, and every row argument indexes them directly.
class ListControl final : public editor::TListView {
  public:
    explicit ListControl(ReportList& list);
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    int rowCount() const override;
    std::string caption(int row) const override;
    void setCaption(int row, const std::string& caption) override;
    std::optional<std::string> value(int row) const override;
    void setValue(int row, const std::optional<std::string>& value) override;

  private:
    ReportList& list_;
};

// Bounds are long long on both sides, so a large maximum passes through without narrowing.
class SpinEditControl final : public editor::TSpinEdit {
  public:
    explicit SpinEditControl(SpinEdit& field);
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    std::string text() const override;
    void setText(const std::string& text) override;
    long long maxValue() const override;
    void setMaxValue(long long maxValue) override;

  private:
    SpinEdit& field_;
};

// All of Form1's controls for the behaviour, made once its widgets exist.
struct BehaviourControls {
    explicit BehaviourControls(Form1Window& form);
    // Gives the adapters to editor::TForm1 when the window creates its behaviour.
    editor::FormControls named();

    // Members are initialised in this declared order, which the constructor's list repeats.
    WindowControl Form1;
    PageControl PageControl1;
    ButtonControl Button2, Update1, Button1;
    EditControl Edit2;
    ComboBoxControl ComboBox2, ComboBox3, ComboBox4;
    ListControl ListView1;
    SpinEditControl SpinEdit1;
    // A ButtonControl declared apart from the other buttons, so that declaration, initialisation
    // and named() keep one order.
    ButtonControl Button3;
    ListControl ListView2;
    SpinEditControl SpinEdit2;
    ButtonControl Button4;
};

}  // namespace qtui
