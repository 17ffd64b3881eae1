/*
 * Gives chosen line edits the text interface of LineTextAccessible: a factory answers only for
 * QLineEdits that carry a marker property and leaves every other object to Qt's own interfaces.
 */
#include "qt/line_text.h"

#include <QLineEdit>
#include <QVariant>

#include "line_text_accessible.h"

namespace qtui {

namespace {

constexpr char kOwnInterface[] = "qtui.lineTextInterface";

QAccessibleInterface* lineTextInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(QLineEdit::staticMetaObject.className()) &&
        object->property(kOwnInterface).toBool())
        return new LineTextAccessible(static_cast<QLineEdit*>(object));
    return nullptr;
}

}  // namespace

void useLineTextInterface(QLineEdit* edit) {
    // The static's initialiser runs once, so the factory is installed once however many edits ask
    // for it.
    static const bool installed = (QAccessible::installFactory(&lineTextInterface), true);
    static_cast<void>(installed);
    edit->setProperty(kOwnInterface, true);
}

}  // namespace qtui
