// Items of one fixed height, for the drop-down lists and the list box.
#pragma once

#include <QStyledItemDelegate>

namespace qtui {

class FixedHeightDelegate final : public QStyledItemDelegate {
  public:
    FixedHeightDelegate(int height, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    int height_;
};

}  // namespace qtui
