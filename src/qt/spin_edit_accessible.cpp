#include "spin_edit_accessible.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "editor/numeric_field.h"
#include "line_text_accessible.h"
#include "qt/spin_button.h"
#include "qt/spin_edit.h"

namespace qtui {

namespace {

QVariant valueOf(const SpinEdit& field) {
    return editor::readWholeNumber(field.text().toStdString()).value_or(0);
}

// The field's number as stepping reads and writes it, offered by the field and
// by its text. A disabled field refuses every write.
class FieldValue : public QAccessibleValueInterface {
  public:
    explicit FieldValue(SpinEdit* field) : field_(field) {}

    QVariant currentValue() const override { return valueOf(*field_); }

    void setCurrentValue(const QVariant& value) override {
        bool isNumber = false;
        const double wanted = value.toDouble(&isNumber);
        if (!field_->isEnabled() || !isNumber || !std::isfinite(wanted))
            return;
        // Beyond any bound either way, and still exact as a long long.
        const auto whole = std::llround(std::clamp(wanted, -1e15, 1e15));
        field_->setText(QString::number(editor::intoRange(whole, field_->maxValue())));
    }

    QVariant maximumValue() const override { return field_->maxValue(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

  private:
    SpinEdit* field_;
};

// A disabled field refuses every write that comes through assistive technology.
class SpinEditAccessible final : public QAccessibleWidget, public FieldValue {
  public:
    explicit SpinEditAccessible(SpinEdit* field)
        : QAccessibleWidget(field, QAccessible::SpinBox), FieldValue(field) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(t);
    }

    // As the text's own interface takes it: what the user may type or paste.
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (!field()->isEnabled())
            return;
        if (QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(field()->lineEdit()))
            edit->setText(QAccessible::Value, text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        return state;
    }

  private:
    SpinEdit* field() const { return static_cast<SpinEdit*>(widget()); }
};

// The text the keyboard focus goes to is the spin button a screen reader
// speaks: a change of its value is read out as the new number, where a change
// of a plain text's is not.
class SpinTextAccessible final : public LineTextAccessible, public FieldValue {
  public:
    SpinTextAccessible(QLineEdit* edit, SpinEdit* field)
        : LineTextAccessible(edit, QAccessible::SpinBox), FieldValue(field) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return LineTextAccessible::interface_cast(type);
    }
};

class SpinButtonAccessible final : public QAccessibleWidget {
  public:
    explicit SpinButtonAccessible(SpinButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << QAccessibleActionInterface::increaseAction()
                                                << QAccessibleActionInterface::decreaseAction();
    }

    void doAction(const QString& action) override {
        auto* button = static_cast<SpinButton*>(widget());
        if (action == QAccessibleActionInterface::increaseAction())
            emit button->stepped(1);
        else if (action == QAccessibleActionInterface::decreaseAction())
            emit button->stepped(-1);
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* spinEditInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(SpinEdit::staticMetaObject.className()))
        return new SpinEditAccessible(static_cast<SpinEdit*>(object));
    if (className == QLatin1String(SpinButton::staticMetaObject.className()))
        return new SpinButtonAccessible(static_cast<SpinButton*>(object));
    if (className == QLatin1String(QLineEdit::staticMetaObject.className())) {
        if (auto* field = qobject_cast<SpinEdit*>(object->parent());
            field && field->lineEdit() == object)
            return new SpinTextAccessible(static_cast<QLineEdit*>(object), field);
    }
    return nullptr;
}

}  // namespace

void installSpinEditAccessibility() {
    static const bool installed = (QAccessible::installFactory(&spinEditInterface), true);
    static_cast<void>(installed);
}

void reportValueChange(SpinEdit& field) {
    // An empty text has no number to tell; a screen reader would speak the 0
    // that stepping reads it as.
    if (!QAccessible::isActive() || field.text().isEmpty())
        return;
    const QVariant value = valueOf(field);
    for (QObject* part : {static_cast<QObject*>(&field), static_cast<QObject*>(field.lineEdit())}) {
        QAccessibleValueChangeEvent event(part, value);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace qtui
