/*
 * Builds the backups dialog from the editor's form description and hands it to the editor's
 * behaviour. Each described control becomes a Qt widget at scaled edges, named, enabled as
 * described and placed in the described tab order. The widgets are then found again by object name
 * and wrapped in small adapters that implement the editor's control interfaces. TBackupsForm
 * drives the dialog only through those adapters. createControls must run before the adapters are
 * built, since they take references to the widgets it found. The dialog deletes itself once
 * finished.
 */
#include "qt/backups_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "behaviour_controls.h"
#include "editor/backups_description.h"
#include "qt/fixed_size_window.h"
#include "qt/text_scale.h"
#include "qt/window_font.h"

namespace qtui {

namespace {

// The string's own length is passed, so the text does not depend on a terminating null.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Edges are scaled, not sizes, so that neighbours stay as close as laid out.
QRect scaledPlace(const editor::Place& place) {
    // The width is the scaled right edge minus the scaled left edge. Two controls described as
    // touching, one ending at 100 and the next starting at 100, both use scaled(100) and so still
    // touch after rounding.
    const int x = scaled(place.left);
    const int y = scaled(place.top);
    return {x, y, scaled(place.left + place.width) - x, scaled(place.top + place.height) - y};
}

// Adapts the QDialog to TDialog: the caption is the window title.
class DialogControl final : public editor::TDialog {
  public:
    explicit DialogControl(QDialog& dialog) : dialog_(dialog) {}
    std::string caption() const override { return dialog_.windowTitle().toStdString(); }
    void setCaption(const std::string& caption) override {
        dialog_.setWindowTitle(fromUtf8(caption));
    }
    // done() emits finished, which the dialog's constructor connects to deleteLater, so closing
    // through the behaviour also destroys the dialog.
    void close() override { dialog_.done(QDialog::Accepted); }

  private:
    QDialog& dialog_;
};

class LabelControl final : public editor::TLabel {
  public:
    explicit LabelControl(QLabel& label) : label_(label) {}
    std::string text() const override { return label_.text().toStdString(); }
    void setText(const std::string& text) override { label_.setText(fromUtf8(text)); }
    // isHidden reflects the label's own flag, so a label counts as visible even while its window
    // is not yet shown.
    bool visible() const override { return !label_.isHidden(); }
    void setVisible(bool visible) override { label_.setVisible(visible); }

  private:
    QLabel& label_;
};

// The list reports the user's selections only: the program's own go by with
// its signals blocked.
class ReportListControl final : public editor::TReportList {
  public:
    // A selection change raises OnChange with the selected row, or -1 when none is selected; a
    // double-click raises OnDblClick.
    explicit ReportListControl(QTreeWidget& list) : list_(list) {
        QObject::connect(&list_, &QTreeWidget::itemSelectionChanged,
                         [this] { editor::raise(OnChange, selected()); });
        QObject::connect(&list_, &QTreeWidget::itemDoubleClicked,
                         [this] { editor::raise(OnDblClick); });
    }
    bool enabled() const override { return list_.isEnabled(); }
    void setEnabled(bool enabled) override { list_.setEnabled(enabled); }
    void setRows(const std::vector<std::vector<std::string>>& rows) override {
        // Clearing and refilling would otherwise emit selection changes that the behaviour would
        // take as the user's.
        const QSignalBlocker quiet(list_);
        list_.clear();
        for (const auto& texts : rows) {
            auto* item = new QTreeWidgetItem(&list_);
            for (std::size_t column = 0; column < texts.size(); ++column) {
                item->setText(static_cast<int>(column), fromUtf8(texts[column]));
                // The tooltip repeats the text because the list elides long cells on the right.
                item->setToolTip(static_cast<int>(column), fromUtf8(texts[column]));
            }
        }
        // After a refill no row is current, so the user starts without a chosen backup.
        list_.setCurrentItem(nullptr);
    }
    int rowCount() const override { return list_.topLevelItemCount(); }
    std::string text(int row, int column) const override {
        const QTreeWidgetItem* item = list_.topLevelItem(row);
        // An out-of-range row has no item and yields an empty string.
        return item ? item->text(column).toStdString() : std::string();
    }
    int selected() const override {
        const auto items = list_.selectedItems();
        // The list allows a single selection, so the first selected item is the only one.
        return items.isEmpty() ? -1 : list_.indexOfTopLevelItem(items.front());
    }
    void setSelected(int row) override {
        const QSignalBlocker quiet(list_);
        // A row out of range gives a null item, which leaves no row current; no OnChange is raised
        // either way.
        list_.setCurrentItem(list_.topLevelItem(row));
    }
    bool visible() const override { return !list_.isHidden(); }
    void setVisible(bool visible) override { list_.setVisible(visible); }

  private:
    QTreeWidget& list_;
};

// A flat, read-only list that selects whole single rows; its column captions and scaled widths
// come from the description.
QTreeWidget* reportList(QWidget* parent, const editor::ControlDescription& row) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTextElideMode(Qt::ElideRight);
    list->setColumnCount(static_cast<int>(row.columns.size()));
    QStringList headers;
    for (const auto& column : row.columns) headers << fromUtf8(column.caption);
    list->setHeaderLabels(headers);
    list->header()->setSectionsClickable(false);
    // Without stretching, the last column keeps its described width instead of filling the rest.
    list->header()->setStretchLastSection(false);
    for (std::size_t i = 0; i < row.columns.size(); ++i)
        list->setColumnWidth(static_cast<int>(i), scaled(row.columns[i].width));
    list->setAccessibleName(fromUtf8(row.accessibleName));
    return list;
}

// ListView rows become report lists and Label rows plain-text labels; every other kind becomes a
// push button.
QWidget* controlFor(QWidget* parent, const editor::ControlDescription& row) {
    switch (row.kind) {
        case editor::ControlKind::ListView:
            return reportList(parent, row);
        case editor::ControlKind::Label: {
            auto* label = new QLabel(fromUtf8(row.text), parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        default:
            return new QPushButton(fromUtf8(row.text), parent);
    }
}

}  // namespace

// Adapters for the dialog and its five named widgets, in the order BackupsFormControls takes them;
// they dereference the pointers that createControls set.
struct BackupsDialogControls {
    explicit BackupsDialogControls(BackupsDialog& dialog)
        : BackupsForm(dialog),
          BackupList(*dialog.BackupList),
          EmptyLabel(*dialog.EmptyLabel),
          RestoreButton(*dialog.RestoreButton),
          ShowFolderButton(*dialog.ShowFolderButton),
          CloseButton(*dialog.CloseButton) {}

    editor::BackupsFormControls named() {
        return {BackupsForm, BackupList, EmptyLabel, RestoreButton, ShowFolderButton, CloseButton};
    }

    DialogControl BackupsForm;
    ReportListControl BackupList;
    LabelControl EmptyLabel;
    ButtonControl RestoreButton, ShowFolderButton, CloseButton;
};

// Controls first, then adapters over them, then the behaviour that uses the adapters. Because of
// deleteLater, callers create the dialog with new and keep no pointer to it.
BackupsDialog::BackupsDialog(QWidget* owner, editor::BackupsSession session) : QDialog(owner) {
    createControls();
    controls_ = std::make_unique<BackupsDialogControls>(*this);
    behaviour_ = std::make_unique<editor::TBackupsForm>(controls_->named(), std::move(session));
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

BackupsDialog::~BackupsDialog() = default;

void BackupsDialog::createControls() {
    const editor::FormDescription& form = editor::backupsFormDescription();
    setObjectName(fromUtf8(form.name));
    setWindowTitle(fromUtf8(form.caption));
    // Title bar, system menu and close button only, with no minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Window-modal: it blocks the window that owns it, not the whole application.
    setWindowModality(Qt::WindowModal);
    setFont(windowFont());
    setFixedSize(scaled(form.clientWidth), scaled(form.clientHeight));
    new FixedSizeWindow(this);
    for (const auto& row : form.controls) {
        QWidget* control = controlFor(this, row);
        control->setObjectName(fromUtf8(row.name));
        control->setGeometry(scaledPlace(row.place));
        control->setEnabled(row.enabled);
    }
    // These lookups depend on the object names given from the description in the loop above.
    BackupList = findChild<QTreeWidget*>(QStringLiteral("BackupList"));
    EmptyLabel = findChild<QLabel*>(QStringLiteral("EmptyLabel"));
    RestoreButton = findChild<QPushButton*>(QStringLiteral("RestoreButton"));
    ShowFolderButton = findChild<QPushButton*>(QStringLiteral("ShowFolderButton"));
    CloseButton = findChild<QPushButton*>(QStringLiteral("CloseButton"));
    // Enter on a row is "Restore"; Escape, as the window's close button, closes.
    RestoreButton->setDefault(true);
    // Consecutive entries are chained: for an order A, B, C, A tabs to B and B to C. With fewer
    // than two entries, no order is set.
    for (std::size_t i = 1; i < form.focusOrder.size(); ++i)
        setTabOrder(findChild<QWidget*>(fromUtf8(form.focusOrder[i - 1])),
                    findChild<QWidget*>(fromUtf8(form.focusOrder[i])));
    BackupList->setFocus();
}

}  // namespace qtui
