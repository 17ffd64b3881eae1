// StrHolder1: the skill-name table, kept on the form like the other components.
#pragma once

#include <QObject>
#include <QStringList>

namespace editor {

class StrHolder : public QObject {
    Q_OBJECT

  public:
    explicit StrHolder(QObject* parent);

    // All 155 entries, header strings included, in table order.
    const QStringList& strings() const { return strings_; }

  private:
    QStringList strings_;
};

}  // namespace editor
