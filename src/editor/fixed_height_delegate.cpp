/*
 * Item delegate whose size hint keeps the style's width for each item but always reports the
 * height given at construction.
 */
#include "fixed_height_delegate.h"

namespace editor {

FixedHeightDelegate::FixedHeightDelegate(int height, QObject* parent)
    : QStyledItemDelegate(parent), height_(height) {}

QSize FixedHeightDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
}

}  // namespace editor
