/*
 * Adapts the form's Qt widgets to the editor behaviour's control interfaces. Each adapter holds a
 * reference to one widget. It passes reads and writes of enabled state, text, item index, page,
 * row captions, row values and bounds straight to that widget, converting between UTF-8
 * std::string and QString. Constructors connect the widget's signals to editor::raise on the
 * adapter's OnClick or OnChange, and that is how the behaviour hears of them. BehaviourControls
 * builds every adapter from Form1Window's widget pointers, so it can only be made after those
 * pointers are bound. Its named() hands the adapters to the behaviour in one fixed order.
 */
#include "behaviour_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include "qt/form1.h"
#include "qt/report_list.h"
#include "qt/spin_edit.h"

namespace qtui {

namespace {

// Passing the size reads the whole string, embedded NUL bytes included, as UTF-8; toStdString
// gives UTF-8 back, so text round-trips.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void WindowControl::close() {
    window_.close();
}

ButtonControl::ButtonControl(QPushButton& button) : button_(button) {
    // clicked comes from mouse, keyboard or click() alike, and raises OnClick with no argument.
    QObject::connect(&button_, &QPushButton::clicked, [this] { editor::raise(OnClick); });
}

bool ButtonControl::enabled() const {
    return button_.isEnabled();
}

void ButtonControl::setEnabled(bool enabled) {
    button_.setEnabled(enabled);
}

bool EditControl::enabled() const {
    return edit_.isEnabled();
}

void EditControl::setEnabled(bool enabled) {
    edit_.setEnabled(enabled);
}

std::string EditControl::text() const {
    return edit_.text().toStdString();
}

void EditControl::setText(const std::string& text) {
    edit_.setText(fromUtf8(text));
}

// Only a pick of the user's is reported: setCurrentIndex is the program's.
ComboBoxControl::ComboBoxControl(QComboBox& choice) : choice_(choice) {
    QObject::connect(&choice_, &QComboBox::activated, [this] { editor::raise(OnChange); });
}

bool ComboBoxControl::enabled() const {
    return choice_.isEnabled();
}

void ComboBoxControl::setEnabled(bool enabled) {
    choice_.setEnabled(enabled);
}

int ComboBoxControl::itemIndex() const {
    return choice_.currentIndex();
}

// Emits no activated, so the behaviour gets no OnChange for its own writes; an index of -1 leaves
// no item current.
void ComboBoxControl::setItemIndex(int index) {
    choice_.setCurrentIndex(index);
}

int PageControl::activePage() const {
    return pages_.currentIndex();
}

void PageControl::setActivePage(int page) {
    pages_.setCurrentIndex(page);
}

ListControl::ListControl(ReportList& list) : list_(list) {
    // The row pointer becomes its top-level index; a null row is not found and gives -1, so
    // OnChange carries -1 when no row is current.
    QObject::connect(&list_, &ReportList::currentRowChanged, [this](QTreeWidgetItem* row) {
        editor::raise(OnChange, list_.indexOfTopLevelItem(row));
    });
    // A click is raised as OnClick without a row, apart from the row change above.
    QObject::connect(&list_, &ReportList::listClicked, [this] { editor::raise(OnClick); });
}

bool ListControl::enabled() const {
    return list_.isEnabled();
}

void ListControl::setEnabled(bool enabled) {
    list_.setEnabled(enabled);
}

int ListControl::rowCount() const {
    return list_.topLevelItemCount();
}

std::string ListControl::caption(int row) const {
    // row must lie in 0..rowCount()-1, since topLevelItem gives no item outside that range; the
    // caption is column 0.
    return list_.topLevelItem(row)->text(0).toStdString();
}

void ListControl::setCaption(int row, const std::string& caption) {
    list_.topLevelItem(row)->setText(0, fromUtf8(caption));
}

std::optional<std::string> ListControl::value(int row) const {
    // No value on the row stays nullopt here rather than turning into an empty string.
    const auto value = rowValue(list_.topLevelItem(row));
    if (!value)
        return std::nullopt;
    return value->toStdString();
}

void ListControl::setValue(int row, const std::optional<std::string>& value) {
    // An empty string and no value reach setRowValue as different things.
    setRowValue(list_.topLevelItem(row),
                value ? std::optional<QString>(fromUtf8(*value)) : std::nullopt);
}

SpinEditControl::SpinEditControl(SpinEdit& field) : field_(field) {
    // OnChange carries no value; the field's text is read separately through text().
    QObject::connect(&field_, &SpinEdit::changed, [this] { editor::raise(OnChange); });
}

bool SpinEditControl::enabled() const {
    return field_.isEnabled();
}

void SpinEditControl::setEnabled(bool enabled) {
    field_.setEnabled(enabled);
}

std::string SpinEditControl::text() const {
    return field_.text().toStdString();
}

void SpinEditControl::setText(const std::string& text) {
    field_.setText(fromUtf8(text));
}

long long SpinEditControl::maxValue() const {
    return field_.maxValue();
}

void SpinEditControl::setMaxValue(long long maxValue) {
    field_.setMaxValue(maxValue);
}

// Every entry dereferences a widget pointer of the form, so Form1Window must run bindControls
// before making this object, as createBehaviour does after createControls.
BehaviourControls::BehaviourControls(Form1Window& form)
    : Form1(form),
      PageControl1(*form.PageControl1),
      Button2(*form.Button2),
      Update1(*form.Update1),
      Button1(*form.Button1),
      Edit2(*form.Edit2),
      ComboBox2(*form.ComboBox2),
      ComboBox3(*form.ComboBox3),
      ComboBox4(*form.ComboBox4),
      ListView1(*form.ListView1),
      SpinEdit1(*form.SpinEdit1),
      Button3(*form.Button3),
      ListView2(*form.ListView2),
      SpinEdit2(*form.SpinEdit2),
      Button4(*form.Button4) {}

// The brace list fills editor::FormControls by position, so this order is the contract between the
// two sides.
editor::FormControls BehaviourControls::named() {
    return {Form1,     PageControl1, Button2,   Update1, Button1,   Edit2,     ComboBox2, ComboBox3,
            ComboBox4, ListView1,    SpinEdit1, Button3, ListView2, SpinEdit2, Button4};
}

}  // namespace qtui
