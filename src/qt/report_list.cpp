/*
 * A QTreeWidget set up as a flat report list: fixed column widths, a grid drawn by a delegate,
 * single whole-row selection and no editing. A left click and Space on the focused row both end in
 * listClicked, and a change of the current row is passed on as currentRowChanged. While the list
 * lacks focus, the selection keeps its place but is painted in the base colours. When the list
 * gains focus, assistive technology is told which cell is current once the focus event has been
 * handled.
 */
#include "qt/report_list.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace qtui {
namespace {

// Values are read from and written to the second column; the first holds the row's caption.
constexpr int kValueColumn = 1;

// Qt's tree has no grid: each cell draws its own right and bottom line.
class GridDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Room for the font's whole height, which Qt's own hint rounds down, and
    // for the grid line under it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        // E.g. a font height of 13.4 gives 14, so the row is at least 15 pixels high with its grid
        // line.
        const int text = int(std::ceil(QFontMetricsF(option.font).height()));
        return {hint.width(), std::max(hint.height(), text + 1)};
    }

  protected:
    // At the row's top: centred, the text would move its spare pixel above it
    // and its descenders onto the grid line.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Keeps the horizontal alignment and replaces only the vertical one.
        option->displayAlignment =
            (option->displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        const QRect cell = option.rect;
        // Only the right and bottom edges are drawn; a cell's left and top lines come from its
        // neighbours, so no line is drawn twice.
        painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->restore();
    }
};

void announceCurrentRow(QAbstractItemView* view) {
    const QModelIndex current = view->currentIndex();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    // There is nothing to report unless the view has focus, a current cell and an accessible
    // table.
    if (!view->hasFocus() || !current.isValid() || !list || !list->tableInterface())
        return;
    QAccessibleInterface* cell = list->tableInterface()->cellAt(current.row(), current.column());
    if (!cell)
        return;
    QAccessibleEvent event(view, QAccessible::Focus);
    // The event names the cell as a child of the list, so focus is reported on that cell rather
    // than on the list as a whole.
    event.setChild(list->indexOfChild(cell));
    QAccessible::updateAccessibility(&event);
}

class CurrentRowOnFocus final : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            auto* view = static_cast<QAbstractItemView*>(watched);
            // Queued so that it runs after this focus event has been fully handled.
            QMetaObject::invokeMethod(
                view, [view] { announceCurrentRow(view); }, Qt::QueuedConnection);
        }
        // The event goes on unchanged; the filter only watches.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void announceCurrentRowOnFocus(QAbstractItemView* view) {
    // The filter is parented to the view, so it is deleted with it.
    view->installEventFilter(new CurrentRowOnFocus(view));
}

ReportList::ReportList(QWidget* parent, const QList<ReportColumn>& columns) : QTreeWidget(parent) {
    QStringList captions;
    for (const ReportColumn& column : columns) captions.append(column.caption);
    setColumnCount(static_cast<int>(columns.size()));
    setHeaderLabels(captions);
    // The widths stay as given: the last section does not stretch, and headers can be neither
    // clicked nor moved.
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < columns.size(); ++i) header()->resizeSection(i, columns[i].width);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setItemDelegate(new GridDelegate(this));
    announceCurrentRowOnFocus(this);

    // Keeps the current palette as the focused look; showHighlight always starts from this copy,
    // so repeated calls never compound.
    focusedPalette_ = palette();
    showHighlight(false);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // A null current item is not passed on.
        if (current)
            emit currentRowChanged(current);
    });
}

void ReportList::addRows(const QStringList& captions) {
    for (const QString& caption : captions) {
        auto* row = new QTreeWidgetItem(this, {caption});
        // Rows can be selected but not edited or checked.
        row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
}

void ReportList::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    showHighlight(true);
}

void ReportList::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    showHighlight(false);
}

void ReportList::mousePressEvent(QMouseEvent* event) {
    // Any press is recorded, so a release counts as a click only after a left press in this list.
    leftPressed_ = event->button() == Qt::LeftButton;
    QTreeWidget::mousePressEvent(event);
}

void ReportList::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && leftPressed_) {
        // Cleared so that one press gives at most one click.
        leftPressed_ = false;
        emit listClicked();
    }
}

// Space is the keyboard's click on the focused row. Qt's own Space would
// deselect with Ctrl and feed the type-ahead search, so every Space stops here.
void ReportList::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // The keypad flag is ignored, so a Space key on a keypad counts as Space.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Held Space clicks once; Shift, Alt or any other modifier with it does nothing.
    if (!event->isAutoRepeat() && (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier))
        clickFocusedRow();
}

// As a mouse press and release on the row: selected and current, with the
// same reports of a changed current row, then the click.
void ReportList::clickFocusedRow() {
    const QModelIndex focused = currentIndex();
    if (!focused.isValid())
        return;
    // Under single selection, setting the current index again also selects the row.
    setCurrentIndex(focused);
    emit listClicked();
}

// The selection stays but is drawn like an unselected row while unfocused.
void ReportList::showHighlight(bool shown) {
    QPalette shownPalette = focusedPalette_;
    if (!shown) {
        // Both groups are changed, since the unfocused list may be in the active window or in an
        // inactive one.
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            shownPalette.setBrush(group, QPalette::Highlight,
                                  shownPalette.brush(group, QPalette::Base));
            shownPalette.setBrush(group, QPalette::HighlightedText,
                                  shownPalette.brush(group, QPalette::Text));
        }
    }
    setPalette(shownPalette);
}

std::optional<QString> rowValue(const QTreeWidgetItem* row) {
    // An invalid QVariant means no value, as setRowValue stores for nullopt; this keeps an absent
    // value apart from an empty string.
    const QVariant value = row->data(kValueColumn, Qt::DisplayRole);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void setRowValue(QTreeWidgetItem* row, const std::optional<QString>& value) {
    row->setData(kValueColumn, Qt::DisplayRole, value ? QVariant(*value) : QVariant());
}

}  // namespace qtui
