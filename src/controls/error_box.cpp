/*
 * Builds the caption and text of the error box and shows it as a modal plain-text message box.
 */
#include "controls/error_box.h"

#include <QFileInfo>
#include <QMessageBox>

namespace controls {

QString errorBoxCaption(const QString& applicationFilePath) {
    // `section` keeps the part before the first '.'; an empty name is returned before `left(1)` is
    // applied.
    const QString name = QFileInfo(applicationFilePath).fileName().section(QLatin1Char('.'), 0, 0);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString errorBoxText(const QString& message) {
    // Compared by code unit: a message ending in a letter, a digit or '?' gets a stop, one ending
    // in '.', ',', '!' or a space does not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);  // a typed "<b>" is text, never markup
    box.exec();
}

}  // namespace controls
