// A form's controls made from its description: places and sizes in pixels at
// 96 dpi, relative to the parent, at the window's scale, with the texts and
// starting states of the form; one small factory per kind of control.
#include "qt/form_builder.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "qt/choice_box.h"
#include "qt/fixed_height_delegate.h"
#include "qt/line_text.h"
#include "qt/pictures.h"
#include "qt/report_list.h"
#include "qt/spin_button.h"
#include "qt/spin_edit.h"
#include "qt/text_scale.h"

namespace qtui {

namespace {

using editor::ControlDescription;
using editor::ControlKind;

QString textOf(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList itemsOf(const ControlDescription& row) {
    QStringList items;
    for (const std::string& item : row.items) items.append(textOf(item));
    return items;
}

// Edges are scaled, not sizes, so that neighbours stay as close as laid out.
QRect scaledRect(const editor::Place& place) {
    const int x = scaled(place.left);
    const int y = scaled(place.top);
    return {x, y, scaled(place.left + place.width) - x, scaled(place.top + place.height) - y};
}

QPixmap scaledPicture(const QImage& picture) {
    if (windowScale() == 1.0)
        return QPixmap::fromImage(picture);
    return QPixmap::fromImage(picture.scaled(scaled(picture.width()), scaled(picture.height()),
                                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QWidget* makePageControl(const ControlDescription&, QWidget* parent) {
    return new QTabWidget(parent);
}

QWidget* makeTabSheet(const ControlDescription& row, QWidget* parent) {
    auto* pages = qobject_cast<QTabWidget*>(parent);
    auto* sheet = new QWidget(pages);
    pages->addTab(sheet, textOf(row.text));
    return sheet;
}

QWidget* makeButton(const ControlDescription& row, QWidget* parent) {
    return new QPushButton(textOf(row.text), parent);
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QWidget* makeLabel(const ControlDescription& row, QWidget* parent) {
    QLabel* label = plainLabel(textOf(row.text), parent);
    if (row.bold) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    return label;
}

QWidget* makeEdit(const ControlDescription& row, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    useLineTextInterface(edit);
    edit->setReadOnly(row.readOnly);
    if (row.maxLength > 0)
        edit->setMaxLength(row.maxLength);
    return edit;
}

// A drop-down list that offers only its items, showing none of them.
QWidget* makeComboBox(const ControlDescription& row, QWidget* parent) {
    auto* choice = new ChoiceBox(parent);
    if (row.itemHeight > 0)
        choice->setItemDelegate(new FixedHeightDelegate(scaled(row.itemHeight), choice));
    choice->addItems(itemsOf(row));
    choice->setCurrentIndex(-1);
    return choice;
}

QWidget* makeListView(const ControlDescription& row, QWidget* parent) {
    QList<ReportColumn> columns;
    for (const editor::Column& column : row.columns)
        columns.append({textOf(column.caption), scaled(column.width)});
    auto* list = new ReportList(parent, columns);
    list->addRows(itemsOf(row));
    return list;
}

// The field's text carries its name too: the keyboard focus goes to the text.
QWidget* makeSpinEdit(const ControlDescription& row, QWidget* parent) {
    auto* field = new SpinEdit(parent);
    field->setMaxLength(row.maxLength);
    field->setMaxValue(row.maxValue);
    field->setText(textOf(row.text));
    field->lineEdit()->setAccessibleName(textOf(row.accessibleName));
    field->spinButton()->setAccessibleName(QStringLiteral("Step"));
    return field;
}

QWidget* makeListBox(const ControlDescription& row, QWidget* parent) {
    auto* lines = new QListWidget(parent);
    if (row.itemHeight > 0)
        lines->setItemDelegate(new FixedHeightDelegate(scaled(row.itemHeight), lines));
    lines->setUniformItemSizes(true);
    lines->addItems(itemsOf(row));
    return lines;
}

QWidget* makeGroupBox(const ControlDescription& row, QWidget* parent) {
    return new QGroupBox(textOf(row.text), parent);
}

// No caption: the picture covers it, and a screen reader would read it aloud.
QWidget* makePanel(const ControlDescription&, QWidget* parent) {
    QLabel* panel = plainLabel(QString(), parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

QWidget* makePicture(const ControlDescription& row, QWidget* parent) {
    QLabel* picture = plainLabel(QString(), parent);
    picture->setPixmap(scaledPicture(row.picture == editor::PictureId::General ? generalPicture()
                                                                               : programIcon()));
    return picture;
}

QWidget* makeBevel(const ControlDescription&, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

QWidget* make(const ControlDescription& row, QWidget* parent) {
    switch (row.kind) {
        case ControlKind::PageControl:
            return makePageControl(row, parent);
        case ControlKind::TabSheet:
            return makeTabSheet(row, parent);
        case ControlKind::Button:
            return makeButton(row, parent);
        case ControlKind::Label:
            return makeLabel(row, parent);
        case ControlKind::Edit:
            return makeEdit(row, parent);
        case ControlKind::ComboBox:
            return makeComboBox(row, parent);
        case ControlKind::ListView:
            return makeListView(row, parent);
        case ControlKind::SpinEdit:
            return makeSpinEdit(row, parent);
        case ControlKind::ListBox:
            return makeListBox(row, parent);
        case ControlKind::GroupBox:
            return makeGroupBox(row, parent);
        case ControlKind::Panel:
            return makePanel(row, parent);
        case ControlKind::Picture:
            return makePicture(row, parent);
        case ControlKind::Bevel:
            return makeBevel(row, parent);
    }
    return nullptr;
}

// The label names its field for assistive technology; the name is the label's
// text without its colon.
void labelFor(QLabel* label, QWidget* field) {
    label->setBuddy(field);
    QString name = label->text();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    field->setAccessibleName(name);
}

QWidget* tabsOf(QTabWidget* pages) {
    return pages->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

QHash<QString, QWidget*> buildControls(const editor::FormDescription& form, QWidget* window) {
    QHash<QString, QWidget*> made{{textOf(form.name), window}};
    for (const ControlDescription& row : form.controls) {
        QWidget* control = make(row, made.value(textOf(row.parent)));
        control->setObjectName(textOf(row.name));
        if (row.kind != ControlKind::TabSheet)
            control->setGeometry(scaledRect(row.place));
        control->setEnabled(row.enabled);
        if (!row.accessibleName.empty())
            control->setAccessibleName(textOf(row.accessibleName));
        made.insert(control->objectName(), control);
    }
    for (const ControlDescription& row : form.controls) {
        if (!row.labelFor.empty())
            labelFor(qobject_cast<QLabel*>(made.value(textOf(row.name))),
                     made.value(textOf(row.labelFor)));
    }
    return made;
}

// The chain goes through a page control's tab bar: Qt would put the followers
// of the page control itself behind all its pages. The controls of hidden
// pages drop out of the chain by themselves.
void setFocusOrder(const std::vector<std::string>& names, const QHash<QString, QWidget*>& made) {
    QList<QWidget*> order;
    QList<QTabWidget*> pageControls;
    for (const std::string& name : names) {
        QWidget* control = made.value(textOf(name));
        auto* pages = qobject_cast<QTabWidget*>(control);
        order.append(pages ? tabsOf(pages) : control);
        if (pages)
            pageControls.append(pages);
    }
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // A page control that proxies its focus to its tab bar would stand in the
    // chain a second time, where it was made.
    for (QTabWidget* pages : pageControls) {
        pages->setFocusProxy(nullptr);
        pages->setFocusPolicy(Qt::NoFocus);
    }
}

}  // namespace qtui
