/*
 * Hosts Form1's behaviour in a top-level window made of system controls. The constructor creates
 * the window, reads its DPI, builds the controls from the form's description, and sets their
 * fonts, places and size. It then installs the context menu and hands TForm1 its controls and the
 * platform's services. handleMessage routes child notifications to their controls before dealing
 * with the frame's own messages. A DPI change redoes fonts, layout and size in the same order as
 * construction, and new fonts go on before the old handles are released.
 */
#include "win32/form1_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <stdexcept>

#include "editor/error_box.h"
#include "editor/form_description.h"
#include "win32/backups_dialog.h"
#include "win32/backups_menu.h"
#include "win32/control.h"
#include "win32/dialogs.h"
#include "win32/dpi.h"
#include "win32/folder_view.h"
#include "win32/form_builder.h"
#include "win32/handles.h"
#include "win32/list_view.h"
#include "win32/page_control.h"
#include "win32/pictures.h"
#include "win32/simple_controls.h"
#include "win32/spin_edit.h"
#include "win32/text.h"
#include "win32/window_frame.h"

namespace win32 {
namespace {

// Ids of the program's own, after those the system's dialogs use.
constexpr int kFirstControlId = 101;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;

constexpr WindowClass kWindowClass{kForm1Class, 0, kProgramIconId};

}  // namespace

Form1Window::Form1Window(const std::string& programPath)
    : errorCaption_(editor::errorBoxCaption(programPath)) {
    hwnd_ = createWindow(kWindowClass, *this, kExStyle, widen(editor::form1Description().caption),
                         kStyle, nullptr, 0);
    // Neither minimise, maximise nor a change of size.
    keepMoveAndCloseOnly(hwnd_);
    // Fonts and places both scale with the DPI, so it must be read first.
    dpi_ = dpiOfWindow(hwnd_);
    createFonts();
    controls_ = std::make_unique<BuiltForm>(editor::form1Description(), hwnd_, kFirstControlId);
    // Fonts go on before layOut because the lists' rows follow the font.
    applyFonts();
    layOut();
    // frameSize_ is handed to sizeToClient; until it is nonzero, onGetMinMaxInfo passes the
    // message on.
    sizeWindow(true);
    menu_ = std::make_unique<BackupsMenu>(hwnd_);
    // This runs after the controls exist, because each control inside the window is made to pass
    // its keyboard menu on.
    menu_->routeKeyboardMenus();

    // The names are the description's. control<Kind> throws std::invalid_argument for a missing
    // name or a wrong kind, so a mismatch fails construction here.
    editor::FormControls controls{*this,
                                  controls_->control<PageControl>("PageControl1"),
                                  controls_->control<Button>("Button2"),
                                  controls_->control<Button>("Update1"),
                                  controls_->control<Button>("Button1"),
                                  controls_->control<ReadOnlyEdit>("Edit2"),
                                  controls_->control<ComboBox>("ComboBox2"),
                                  controls_->control<ComboBox>("ComboBox3"),
                                  controls_->control<ComboBox>("ComboBox4"),
                                  controls_->control<ListView>("ListView1"),
                                  controls_->control<SpinEdit>("SpinEdit1"),
                                  controls_->control<Button>("Button3"),
                                  controls_->control<ListView>("ListView2"),
                                  controls_->control<SpinEdit>("SpinEdit2"),
                                  controls_->control<Button>("Button4")};
    // form_ is made last because it takes the controls and menu_'s items. Declared last, it is
    // destroyed first, before what it refers to.
    form_ = std::make_unique<editor::TForm1>(controls, programPath);
    form_->setErrorBox([this](const std::string& caption, const std::string& text) {
        showErrorBox(hwnd_, caption, text);
    });
    form_->setFileChooser([this] { return chooseFile(hwnd_); });
    form_->setContextMenu(menu_->items());
    form_->setMessageBox(messageBoxOf(hwnd_));
    form_->setFolderShower(showFolder);
    form_->setBackupsDialog(
        [this](editor::BackupsSession session) { showBackupsDialog(hwnd_, std::move(session)); });
}

// The window is destroyed while the members still live; WM_NCDESTROY then clears hwnd_ and calls
// onDestroyed_.
Form1Window::~Form1Window() {
    if (hwnd_)
        ::DestroyWindow(hwnd_);
}

// The id is the row's index in the description plus 101: the third row gets 103, the same id
// BuiltForm gives it.
int controlId(std::string_view name) {
    return kFirstControlId + static_cast<int>(editor::form1Description().indexOf(name));
}

void Form1Window::createFonts() {
    font_ = createWindowFont(dpi_, FW_NORMAL);
    boldFont_ = createWindowFont(dpi_, FW_BOLD);
}

void Form1Window::applyFonts() {
    controls_->setFonts(font_.get(), boldFont_.get());
}

// The lists' rows follow the font.
void Form1Window::layOut() {
    controls_->layOut(dpi_);
}

// Centring uses the whole rectangle of the monitor holding the window, or of the primary monitor;
// without centring null is passed.
void Form1Window::sizeWindow(bool centre) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    sizeToClient(hwnd_, editor::form1Description().clientWidth,
                 editor::form1Description().clientHeight, dpi_,
                 centre ? &monitor.rcMonitor : nullptr, frameSize_);
}

HWND Form1Window::control(std::string_view name) const {
    // Null before the controls are built, as during createWindow.
    return controls_ ? controls_->window(name) : nullptr;
}

SpinEdit& Form1Window::spinEdit(std::string_view name) {
    return controls_->control<SpinEdit>(name);
}

const ListView& Form1Window::listView(std::string_view name) const {
    return controls_->control<ListView>(name);
}

void Form1Window::show(int showCommand) {
    ::ShowWindow(hwnd_, showCommand);
    ::UpdateWindow(hwnd_);
}

void Form1Window::close() {
    ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

bool Form1Window::isDialogMessage(MSG& message) {
    // With no window this returns false, and the loop dispatches the message as usual.
    return hwnd_ && ::IsDialogMessageW(hwnd_, &message);
}

void Form1Window::activated(bool active) {
    keepFocusOnActivation(hwnd_, active, focus_);
}

// The first of several files dropped at once is opened; one message names the
// others.
void Form1Window::dropped(HDROP drop) {
    std::vector<std::string> paths;
    // 0xFFFFFFFF asks for the number of dropped files instead of a name.
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length query excludes the terminator, so one more is allocated; resizing to the
        // copied length drops it again. A 10-character path gets an 11-wide buffer and ends 10
        // long.
        std::wstring path(static_cast<std::size_t>(::DragQueryFileW(drop, i, nullptr, 0)) + 1,
                          L'\0');
        path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        // An empty result from a failed query is skipped.
        if (!path.empty())
            paths.push_back(narrow(path));
    }
    ::DragFinish(drop);
    form_->openHandedFiles(paths);
}

bool Form1Window::failed(const std::exception& error) {
    showErrorBox(hwnd_, errorCaption_, editor::errorBoxText(error.what()));
    return true;
}

LRESULT Form1Window::handleMessage(const Message& message) {
    LRESULT result = 0;
    // Child notifications go to their Control objects first; only what none of them takes reaches
    // the switch.
    if (routeToControl(message.id, message.wParam, message.lParam, result))
        return result;
    switch (message.id) {
        case WM_NCCREATE:
            // hwnd_ is set here, inside createWindow, so handlers for messages sent while the
            // window is made already have the handle.
            hwnd_ = message.hwnd;
            return message.passOn();
        case WM_COMMAND:
            // Enter and Escape come as IDOK and IDCANCEL from the dialog manager:
            // they do nothing in this window.
            return 0;
        case WM_ACTIVATE:
            activated(LOWORD(message.wParam) != WA_INACTIVE);
            return 0;
        case WM_CONTEXTMENU:
            // False from the menu means a click outside the client area, and default handling then
            // shows the system menu.
            return menu_ && menu_->contextMenu(message.wParam, message.lParam) ? 0
                                                                               : message.passOn();
        case kMenuKeyReleased:
            menu_->menuKeyReleased(message.wParam);
            return 0;
        case WM_SYSCOMMAND:
            return onSysCommand(message);
        case WM_GETMINMAXINFO:
            return onGetMinMaxInfo(message);
        case WM_DPICHANGED:
            return onDpiChanged(message);
        case WM_DROPFILES:
            dropped(reinterpret_cast<HDROP>(message.wParam));
            return 0;
        case WM_CLOSE:
            // OnClose runs while the window and its controls still exist.
            editor::raise(OnClose);
            ::DestroyWindow(hwnd_);
            return 0;
        case WM_NCDESTROY:
            return onNcDestroy(message);
        default:
            return message.passOn();
    }
}

// The system menu offers none of the four; a request from elsewhere is
// refused too. The backups' items run their handlers.
LRESULT Form1Window::onSysCommand(const Message& message) {
    if (menu_ && menu_->sysCommand(message.wParam))
        return 0;
    // The low four bits of wParam belong to the system; masking them leaves the command, so an
    // SC_SIZE carrying a border's bits still matches.
    switch (message.wParam & 0xFFF0) {
        case SC_MAXIMIZE:
        case SC_MINIMIZE:
        case SC_SIZE:
        case SC_RESTORE:
            return 0;
        default:
            return message.passOn();
    }
}

// A maximise request keeps the window as it is.
LRESULT Form1Window::onGetMinMaxInfo(const Message& message) {
    if (frameSize_.x == 0)
        return message.passOn();  // not sized yet: the window is being made
    RECT rect;
    ::GetWindowRect(hwnd_, &rect);
    auto* info = reinterpret_cast<MINMAXINFO*>(message.lParam);
    // The maximised size and both tracking limits equal the current frame size, and the maximised
    // position is the current corner, so maximising or dragging a border changes nothing.
    info->ptMaxSize = frameSize_;
    info->ptMaxPosition = {rect.left, rect.top};
    info->ptMinTrackSize = info->ptMaxSize;
    info->ptMaxTrackSize = info->ptMaxSize;
    return 0;
}

LRESULT Form1Window::onDpiChanged(const Message& message) {
    // The high word holds the new DPI.
    dpi_ = HIWORD(message.wParam);
    {
        // The controls let go of the old fonts before they go.
        const FontHandle oldFont = std::move(font_);
        const FontHandle oldBold = std::move(boldFont_);
        // The old handles are released only at the block's end, after applyFonts has put the new
        // fonts on every control.
        createFonts();
        applyFonts();
    }
    layOut();
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // Only the suggested corner is used; sizeWindow(false) derives the size from the client size
    // at the new DPI.
    const auto* suggested = reinterpret_cast<const RECT*>(message.lParam);
    ::SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    sizeWindow(false);
    return 0;
}

LRESULT Form1Window::onNcDestroy(const Message& message) {
    // Clearing hwnd_ keeps the destructor from destroying the window a second time.
    hwnd_ = nullptr;
    if (onDestroyed_)
        onDestroyed_();
    return message.passOn();
}

}  // namespace win32
