// Builds the controls of Form1: places and sizes in pixels at 96 dpi, relative
// to the parent, at the window's scale, with the texts and starting states of
// the form.
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <array>

#include "editor/info_texts.h"
#include "qt/choice_box.h"
#include "qt/fixed_height_delegate.h"
#include "qt/fixed_size_window.h"
#include "qt/form1.h"
#include "qt/line_text.h"
#include "qt/pictures.h"
#include "qt/report_list.h"
#include "qt/spin_button.h"
#include "qt/spin_edit.h"
#include "qt/text_scale.h"
#include "qt/window_font.h"
#include "rows/attribute_rows.h"
#include "rows/choices.h"
#include "rows/skill_names.h"

namespace qtui {

namespace {

constexpr int kItemHeight = 13;

// Edges are scaled, not sizes, so that neighbours stay as close as laid out.
QRect scaledRect(int left, int top, int width, int height) {
    const int x = scaled(left);
    const int y = scaled(top);
    return {x, y, scaled(left + width) - x, scaled(top + height) - y};
}

template <class Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(scaledRect(left, top, width, height));
    return control;
}

QPixmap scaledPicture(const QImage& picture) {
    if (windowScale() == 1.0)
        return QPixmap::fromImage(picture);
    return QPixmap::fromImage(picture.scaled(scaled(picture.width()), scaled(picture.height()),
                                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, int left, int top) {
    return place(new QPushButton(QString::fromUtf8(caption), parent), name, left, top, 75, 23);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
              int height = 13) {
    auto* control = place(new QLabel(text, parent), name, left, top, width, height);
    control->setTextFormat(Qt::PlainText);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return control;
}

template <std::size_t N>
QStringList itemsOf(const std::array<const char*, N>& items) {
    QStringList list;
    for (const char* item : items) list.append(QString::fromUtf8(item));
    return list;
}

// A drop-down list that offers only its items, disabled and showing nothing.
QComboBox* choice(QWidget* parent, const char* name, const QStringList& items, int top) {
    auto* control = place(new qtui::ChoiceBox(parent), name, 56, top, 88, 21);
    control->setItemDelegate(new qtui::FixedHeightDelegate(scaled(kItemHeight), control));
    control->addItems(items);
    control->setCurrentIndex(-1);
    control->setEnabled(false);
    return control;
}

QWidget* page(QTabWidget* pages, const char* name, const char* caption) {
    auto* sheet = new QWidget(pages);
    sheet->setObjectName(QString::fromLatin1(name));
    pages->addTab(sheet, QString::fromUtf8(caption));
    return sheet;
}

// The field's text carries its name too: the keyboard focus goes to the text.
qtui::SpinEdit* spinEdit(QWidget* parent, const char* name, int maxLength, int maxValue,
                         const QString& accessibleName) {
    auto* control = place(new qtui::SpinEdit(parent), name, 5, 110, 90, 21);
    control->setMaxLength(maxLength);
    control->setMaxValue(maxValue);
    control->setText(QStringLiteral("0"));
    control->setEnabled(false);
    control->setAccessibleName(accessibleName);
    control->lineEdit()->setAccessibleName(accessibleName);
    control->spinButton()->setAccessibleName(QStringLiteral("Step"));
    return control;
}

// The label names its field for assistive technology; the name is the label's
// text without its colon.
void labelFor(QLabel* label, QWidget* field, const QString& accessibleName) {
    label->setBuddy(field);
    field->setAccessibleName(accessibleName);
}

QWidget* tabsOf(QTabWidget* pages) {
    return pages->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

void Form1Window::createWindow() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Duskmarrow - Editor v1.5 (beta)"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Its own font, which a platform theme's font for the application leaves alone.
    setFont(windowFont());
    setFixedSize(scaled(371), scaled(252));
    new qtui::FixedSizeWindow(this);
    move(screen()->availableGeometry().center() - rect().center());

    PageControl1 = place(new QTabWidget(this), "PageControl1", 9, 8, 352, 208);
    TabSheet1 = page(PageControl1, "TabSheet1", "General");
    TabSheet2 = page(PageControl1, "TabSheet2", "Settings");
    TabSheet3 = page(PageControl1, "TabSheet3", "Info");
    Button2 = button(this, "Button2", "Close", 10, 223);
    Update1 = button(this, "Update1", "Save All", 88, 223);
    Update1->setEnabled(false);
}

void Form1Window::createGeneralPage() {
    // No caption: the picture covers it, and a screen reader would read it aloud.
    Panel1 = label(TabSheet1, "Panel1", QString(), 10, 11, 123, 103);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setAlignment(Qt::AlignCenter);
    Image1 = label(Panel1, "Image1", QString(), 1, 1, 121, 101);
    Image1->setPixmap(scaledPicture(qtui::generalPicture()));
    Image1->setAccessibleName(QStringLiteral("Tower at dusk"));

    Label1 = label(TabSheet1, "Label1", QStringLiteral("Duskmarrow - Savegame\n           Editor"),
                   177, 31, 120, 26);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = label(TabSheet1, "Label2", QString::fromUtf8(editor::kCreditText), 184, 69, 108);
    Bevel1 = place(new QFrame(TabSheet1), "Bevel1", 5, 136, 332, 2);
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
}

void Form1Window::createSettingsPage() {
    GroupBox1 =
        place(new QGroupBox(QStringLiteral("Savegame:"), TabSheet2), "GroupBox1", 10, 7, 133, 53);
    Button1 = button(GroupBox1, "Button1", "Open...", 10, 20);

    Label5 = label(TabSheet2, "Label5", QStringLiteral("Name:"), 10, 71, 31);
    Edit2 = new QLineEdit(TabSheet2);
    useLineTextInterface(Edit2);
    place(Edit2, "Edit2", 56, 68, 88, 21);
    Edit2->setReadOnly(true);
    Edit2->setMaxLength(15);
    Label6 = label(TabSheet2, "Label6", QStringLiteral("Class:"), 10, 100, 28);
    ComboBox2 = choice(TabSheet2, "ComboBox2", itemsOf(rows::kClassItems), 96);
    Label7 = label(TabSheet2, "Label7", QStringLiteral("Difficult:"), 10, 128, 38);
    ComboBox3 = choice(TabSheet2, "ComboBox3", itemsOf(rows::kDifficultyItems), 124);
    Label3 = label(TabSheet2, "Label3", QStringLiteral("Profi:"), 10, 158, 24);
    ComboBox4 = choice(TabSheet2, "ComboBox4", itemsOf(rows::kProfiItems), 152);
    labelFor(Label5, Edit2, QStringLiteral("Name"));
    labelFor(Label6, ComboBox2, QStringLiteral("Class"));
    labelFor(Label7, ComboBox3, QStringLiteral("Difficult"));
    labelFor(Label3, ComboBox4, QStringLiteral("Profi"));

    PageControl2 = place(new QTabWidget(TabSheet2), "PageControl2", 152, 7, 185, 166);
    TabSheet4 = page(PageControl2, "TabSheet4", "Charakter");
    TabSheet5 = page(PageControl2, "TabSheet5", "Skills");
    createAttributePage();
    createSkillPage();
}

void Form1Window::createAttributePage() {
    ListView1 = place(
        new qtui::ReportList(TabSheet4, QStringLiteral("Attributes:"), scaled(75), scaled(76)),
        "ListView1", 6, 6, 165, 95);
    QStringList captions;
    for (const auto& row : rows::kAttributeRows) captions.append(QString::fromUtf8(row.caption));
    ListView1->addRows(captions);
    ListView1->setAccessibleName(QStringLiteral("Attributes"));
    SpinEdit1 = spinEdit(TabSheet4, "SpinEdit1", 9, 999999999, QStringLiteral("Value"));
    Button3 = button(TabSheet4, "Button3", "Set", 98, 108);
    Button3->setEnabled(false);
}

void Form1Window::createSkillPage() {
    ListView2 =
        place(new qtui::ReportList(TabSheet5, QStringLiteral("Skills:"), scaled(100), scaled(51)),
              "ListView2", 6, 6, 165, 95);
    ListView2->addRows(QStringList(rows::kSkillRowCount, QString()));
    ListView2->setAccessibleName(QStringLiteral("Skills"));
    SpinEdit2 = spinEdit(TabSheet5, "SpinEdit2", 3, 255, QStringLiteral("Skill points"));
    Button4 = button(TabSheet5, "Button4", "Set", 98, 108);
    Button4->setEnabled(false);
}

void Form1Window::createInfoPage() {
    ListBox1 = place(new QListWidget(TabSheet3), "ListBox1", 10, 11, 271, 116);
    ListBox1->setItemDelegate(new qtui::FixedHeightDelegate(scaled(kItemHeight), ListBox1));
    ListBox1->setUniformItemSizes(true);
    for (const char* line : editor::kInfoLines) ListBox1->addItem(QString::fromUtf8(line));
    ListBox1->setAccessibleName(QStringLiteral("About"));
    Image2 = label(TabSheet3, "Image2", QString(), 296, 12, 32, 32);
    Image2->setPixmap(scaledPicture(qtui::programIcon()));
    Image2->setAccessibleName(QStringLiteral("Program icon"));
}

// Depth first, parent by parent; the controls of hidden pages drop out of the
// chain by themselves. The chain goes through a page control's tab bar: Qt
// would put the followers of the page control itself behind all its pages.
void Form1Window::setFocusOrder() {
    QWidget* const pageTabs1 = tabsOf(PageControl1);
    QWidget* const pageTabs2 = tabsOf(PageControl2);
    const QList<QWidget*> order = {Button2,   pageTabs1, ComboBox2, ComboBox3, Button1,   Edit2,
                                   pageTabs2, ListView1, SpinEdit1, Button3,   SpinEdit2, Button4,
                                   ListView2, ComboBox4, ListBox1,  Update1};
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // A page control that proxies its focus to its tab bar would stand in the
    // chain a second time, where it was made.
    for (QTabWidget* pages : {PageControl1, PageControl2}) {
        pages->setFocusProxy(nullptr);
        pages->setFocusPolicy(Qt::NoFocus);
    }
}

}  // namespace qtui
