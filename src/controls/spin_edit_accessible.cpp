/*
 * Gives assistive tools a spin-box view of SpinEdit and a button view of SpinButton through Qt's
 * accessibility factory hook. spinEditInterface compares the class name Qt asks about with each
 * widget's meta-object name and returns a new interface, or null so Qt uses its default.
 * installSpinEditAccessibility registers that factory once per process. The field reports its text
 * as its Value and always marks itself editable, while the button turns the increase and decrease
 * actions into its stepped signal with +1 and -1.
 */
#include "spin_edit_accessible.h"

#include <QAccessibleWidget>

#include "controls/spin_button.h"
#include "controls/spin_edit.h"

namespace controls {

namespace {

class SpinEditAccessible final : public QAccessibleWidget {
  public:
    explicit SpinEditAccessible(SpinEdit* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    QString text(QAccessible::Text t) const override {
        // Only the Value text comes from the widget's own text; the name, description and other
        // texts come from the base class.
        if (t == QAccessible::Value)
            return static_cast<const SpinEdit*>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        return state;
    }
};

class SpinButtonAccessible final : public QAccessibleWidget {
  public:
    explicit SpinButtonAccessible(SpinButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override {
        // Increase and decrease are appended after the base widget's actions, so those stay
        // available.
        return QAccessibleWidget::actionNames() << QAccessibleActionInterface::increaseAction()
                                                << QAccessibleActionInterface::decreaseAction();
    }

    void doAction(const QString& action) override {
        // The cast holds because the factory creates this interface only for SpinButton objects.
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
    return nullptr;
}

}  // namespace

void installSpinEditAccessibility() {
    // The static is initialized only on the first call, so repeated calls do not register the
    // factory twice; the comma expression gives the static a value.
    static const bool installed = (QAccessible::installFactory(&spinEditInterface), true);
    static_cast<void>(installed);
}

}  // namespace controls
