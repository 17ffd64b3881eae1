// The report-style list of the "Charakter" and "Skills" pages: a caption column
// and a "Points:" column, grid lines, one whole row selected at a time and shown
// only while the list has the focus, nothing editable in place.
#pragma once

#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <optional>

namespace qtui {

struct ReportColumn {
    QString caption;
    int width;  // pixels
};

class ReportList : public QTreeWidget {
    Q_OBJECT

  public:
    // The first column holds the rows' captions, the second their values.
    ReportList(QWidget* parent, const QList<ReportColumn>& columns);

    // Appends one row per caption, without values.
    void addRows(const QStringList& captions);

  signals:
    // The current row changed, by mouse or keyboard.
    void currentRowChanged(QTreeWidgetItem* row);
    // A left click in the list, on the current row as well as on another, or
    // Space on the focused row.
    void listClicked();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void showHighlight(bool shown);
    void clickFocusedRow();

    QPalette focusedPalette_;
    bool leftPressed_ = false;
};

// Tells assistive technology of `view`'s current row whenever the view gets the
// focus, after Qt's own report of the focused view: Qt tells of the row only
// when it changes, and a screen reader would name the list alone.
void announceCurrentRowOnFocus(QAbstractItemView* view);

// A row's value is column 1's display data: none at all is a row without any
// value, which differs from a row whose value is the empty text.
std::optional<QString> rowValue(const QTreeWidgetItem* row);
void setRowValue(QTreeWidgetItem* row, const std::optional<QString>& value);

}  // namespace qtui
