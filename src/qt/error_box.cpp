#include "qt/error_box.h"

#include <QMessageBox>

namespace qtui {

void showErrorBox(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);  // a typed "<b>" is text, never markup
    box.exec();
}

}  // namespace qtui
