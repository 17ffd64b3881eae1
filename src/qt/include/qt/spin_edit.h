// The numeric field with its spin button. It has a text-only interface: the
// program reads and writes its text, never a number, and only focus loss and
// stepping bring the text into the range 0..maxValue().
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "editor/numeric_field.h"
#include "editor/spin_button.h"

class QLineEdit;
class QKeyEvent;

namespace qtui {

class InputLimit;
class SpinButton;
class SpinEditTestAccess;

class SpinEdit : public QWidget {
    Q_OBJECT

  public:
    explicit SpinEdit(QWidget* parent = nullptr);

    QString text() const;
    // Program-set text: shown whole, never brought into range; raises changed()
    // only when it differs from the text shown.
    void setText(const QString& text);

    long long maxValue() const;
    void setMaxValue(long long maxValue);  // never changes the text
    int maxLength() const;
    void setMaxLength(int maxLength);  // limits what the user types or pastes; 0: no limit

    QLineEdit* lineEdit() const;
    SpinButton* spinButton() const;

  signals:
    // Once for every real change of the text, by the user or the program.
    void changed();

  protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    // Tests replace the seams below through it alone.
    friend class SpinEditTestAccess;

    // Seam: what a refused key does (the system beep by default).
    void setBeep(std::function<void()> beep);
    // Seam: the clock of the held spin button's repeat (a QTimer by default).
    void setRepeatTimer(std::unique_ptr<editor::RepeatTimer> timer);

    bool filterKey(QKeyEvent& key);
    void showContextMenu(QPoint globalPos);
    void step(int delta);
    void showText(const std::string& text);
    void passWhole(const std::function<void()>& edit);
    void noteTextChanged(const QString& text);

    QLineEdit* edit_;
    SpinButton* button_;
    InputLimit* limit_;
    editor::NumericField field_;
    bool showing_ = false;  // while the field's own text goes into the line edit
    std::function<void()> beep_;
};

}  // namespace qtui
