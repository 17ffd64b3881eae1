// Builds the controls of Form1 from its description and binds them to the
// window's members of their names.
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "editor/form_description.h"
#include "qt/fixed_size_window.h"
#include "qt/form1.h"
#include "qt/form_builder.h"
#include "qt/report_list.h"
#include "qt/spin_edit.h"
#include "qt/text_scale.h"
#include "qt/window_font.h"

namespace qtui {

namespace {

// The same UTF-8 conversion as elsewhere, keeping the description's full length.
QString textOf(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <class Control>
void bind(Control*& member, const QHash<QString, QWidget*>& made, const char* name) {
    // qobject_cast gives null both for a missing name and for a widget of another class; Q_ASSERT
    // checks either only in builds that keep assertions.
    member = qobject_cast<Control*>(made.value(QString::fromLatin1(name)));
    Q_ASSERT(member);
}

}  // namespace

void Form1Window::createWindow() {
    const editor::FormDescription& form = editor::form1Description();
    setObjectName(textOf(form.name));
    setWindowTitle(textOf(form.caption));
    // CustomizeWindowHint drops the default decorations, so only title, system menu and close
    // button are asked for, with no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Its own font, which a platform theme's font for the application leaves alone.
    setFont(windowFont());
    // Minimum and maximum both become the scaled client size, and FixedSizeWindow resizes back to
    // that minimum after any change.
    setFixedSize(scaled(form.clientWidth), scaled(form.clientHeight));
    new FixedSizeWindow(this);
    // Runs after the fixed size, so rect() already has it, and centres the window on its screen's
    // available area.
    move(screen()->availableGeometry().center() - rect().center());
}

// Widgets are made and keyed by name, then the member pointers are filled, then focus order is
// set; the behaviour, made later in the constructor, needs those pointers.
void Form1Window::createControls() {
    const editor::FormDescription& form = editor::form1Description();
    const QHash<QString, QWidget*> made = buildControls(form, this);
    bindControls(made);
    setFocusOrder(form.focusOrder, made);
}

// Each name must exist in the form description with the member's class.
void Form1Window::bindControls(const QHash<QString, QWidget*>& made) {
    bind(PageControl1, made, "PageControl1");
    bind(TabSheet1, made, "TabSheet1");
    bind(TabSheet2, made, "TabSheet2");
    bind(TabSheet3, made, "TabSheet3");
    bind(Button2, made, "Button2");
    bind(Update1, made, "Update1");
    bind(Panel1, made, "Panel1");
    bind(Image1, made, "Image1");
    bind(Label1, made, "Label1");
    bind(Label2, made, "Label2");
    bind(Bevel1, made, "Bevel1");
    bind(GroupBox1, made, "GroupBox1");
    bind(Button1, made, "Button1");
    bind(Label5, made, "Label5");
    bind(Edit2, made, "Edit2");
    bind(Label6, made, "Label6");
    bind(ComboBox2, made, "ComboBox2");
    bind(Label7, made, "Label7");
    bind(ComboBox3, made, "ComboBox3");
    bind(Label3, made, "Label3");
    bind(ComboBox4, made, "ComboBox4");
    bind(PageControl2, made, "PageControl2");
    bind(TabSheet4, made, "TabSheet4");
    bind(TabSheet5, made, "TabSheet5");
    bind(ListView1, made, "ListView1");
    bind(SpinEdit1, made, "SpinEdit1");
    bind(Button3, made, "Button3");
    bind(ListView2, made, "ListView2");
    bind(SpinEdit2, made, "SpinEdit2");
    bind(Button4, made, "Button4");
    bind(ListBox1, made, "ListBox1");
    bind(Image2, made, "Image2");
}

}  // namespace qtui
