/*
 * Keeps the style's width for each item but gives every row the one height fixed at construction.
 */
#include "qt/fixed_height_delegate.h"

namespace qtui {

FixedHeightDelegate::FixedHeightDelegate(int height, QObject* parent)
    : QStyledItemDelegate(parent), height_(height) {}

QSize FixedHeightDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
}

}  // namespace qtui
