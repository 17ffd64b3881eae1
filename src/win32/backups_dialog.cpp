#include "win32/backups_dialog.h"

#include <utility>

#include "editor/backups_description.h"
#include "editor/error_box.h"
#include "win32/dialogs.h"
#include "win32/dpi.h"
#include "win32/form_builder.h"
#include "win32/list_view.h"
#include "win32/simple_controls.h"
#include "win32/text.h"
#include "win32/window_frame.h"

namespace win32 {
namespace {

// Ids of the program's own, after those the system's dialogs use (IDOK, IDCANCEL).
constexpr int kFirstControlId = 101;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

constexpr WindowClass kWindowClass{kBackupsFormClass};
constexpr wchar_t kArrow = L'\u2192';  // "Level 12 → 11"

const editor::FormDescription& description() {
    return editor::backupsFormDescription();
}

}  // namespace

void showBackupsDialog(HWND owner, editor::BackupsSession session) {
    BackupsDialog dialog(owner, std::move(session));
    dialog.runModal();
}

editor::MessageBox messageBoxOf(HWND owner) {
    return [owner](editor::MessageKind kind, const std::string& caption, const std::string& text) {
        if (kind == editor::MessageKind::Question)
            return askQuestion(owner, caption, text);
        showNotice(owner, caption, text);
        return true;
    };
}

BackupsDialog::BackupsDialog(HWND owner, editor::BackupsSession session)
    : owner_(owner), errorCaption_(session.boxCaption) {
    hwnd_ =
        createWindow(kWindowClass, *this, kExStyle, widen(description().caption), kStyle, owner, 0);
    keepMoveAndCloseOnly(hwnd_);
    // The main window's DPI: the dialog opens over it.
    dpi_ = dpiOfWindow(owner ? owner : hwnd_);
    controls_ = std::make_unique<BuiltForm>(description(), hwnd_, kFirstControlId);
    ::SendMessageW(control("RestoreButton"), BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    applyDpi(true);
    editor::BackupsFormControls controls{*this,
                                         controls_->control<ReportList>("BackupList"),
                                         controls_->control<Label>("EmptyLabel"),
                                         controls_->control<Button>("RestoreButton"),
                                         controls_->control<Button>("ShowFolderButton"),
                                         controls_->control<Button>("CloseButton")};
    form_ = std::make_unique<editor::TBackupsForm>(controls, std::move(session));
    open_ = true;
    if (owner_)
        ::EnableWindow(owner_, FALSE);
    ::ShowWindow(hwnd_, SW_SHOWNORMAL);
    ::SetFocus(::GetNextDlgTabItem(hwnd_, nullptr, FALSE));
}

BackupsDialog::~BackupsDialog() {
    close();
    if (hwnd_)
        ::DestroyWindow(hwnd_);
}

HWND BackupsDialog::control(std::string_view name) const {
    return controls_ ? controls_->window(name) : nullptr;
}

const ReportList& BackupsDialog::list() const {
    return controls_->control<ReportList>("BackupList");
}

void BackupsDialog::runModal() {
    MSG message;
    while (open_) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!::IsDialogMessageW(hwnd_, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    close();
}

std::string BackupsDialog::caption() const {
    return windowText(hwnd_);
}

void BackupsDialog::setCaption(const std::string& caption) {
    ::SetWindowTextW(hwnd_, widen(caption).c_str());
}

// The owner takes the input again before the dialog goes out of sight, so that
// the system hands it the activation rather than another program's window.
void BackupsDialog::close() {
    if (!open_)
        return;
    open_ = false;
    if (owner_)
        ::EnableWindow(owner_, TRUE);
    if (hwnd_)
        ::ShowWindow(hwnd_, SW_HIDE);
    if (owner_ && ::GetActiveWindow() != owner_)
        ::SetActiveWindow(owner_);
}

bool BackupsDialog::failed(const std::exception& error) {
    showErrorBox(hwnd_, errorCaption_, editor::errorBoxText(error.what()));
    return true;
}

void BackupsDialog::applyDpi(bool centre) {
    {
        // The controls let go of the old fonts before they go.
        const FontHandle oldFont = std::move(font_);
        const FontHandle oldBold = std::move(boldFont_);
        const FontHandle oldList = std::move(listFont_);
        font_ = createWindowFont(dpi_, FW_NORMAL);
        boldFont_ = createWindowFont(dpi_, FW_BOLD);
        controls_->setFonts(font_.get(), boldFont_.get());
        // Where the window's font has no glyph for the changes' arrow, the
        // cells that show one take a font that has it; every other text keeps
        // the window's font, and its measures.
        if (!fontHasGlyph(font_.get(), kArrow))
            listFont_ = createFallbackFont(dpi_, FW_NORMAL, kArrow);
        controls_->control<ReportList>("BackupList").setFallbackFont(listFont_.get());
    }
    // The list's rows follow the font.
    controls_->layOut(dpi_);
    RECT over{};
    if (owner_) {
        ::GetWindowRect(owner_, &over);
    } else {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
        over = monitor.rcWork;
    }
    POINT frameSize{};
    sizeToClient(hwnd_, description().clientWidth, description().clientHeight, dpi_,
                 centre ? &over : nullptr, frameSize);
}

// Enter presses the button that has the focus, and "Restore" anywhere else
// (on a row of the list above all): the dialog manager asks for it here.
WPARAM BackupsDialog::defaultButton() const {
    HWND focus = ::GetFocus();
    for (std::string_view name : {"RestoreButton", "ShowFolderButton", "CloseButton"}) {
        if (focus && focus == control(name))
            return static_cast<WPARAM>(controls_->idOf(name));
    }
    return static_cast<WPARAM>(controls_->idOf("RestoreButton"));
}

LRESULT BackupsDialog::handleMessage(const Message& message) {
    LRESULT result = 0;
    if (routeToControl(message.id, message.wParam, message.lParam, result))
        return result;
    switch (message.id) {
        case WM_NCCREATE:
            hwnd_ = message.hwnd;
            return message.passOn();
        case DM_GETDEFID:
            return MAKELRESULT(defaultButton(), DC_HASDEFID);
        case DM_SETDEFID:
            return TRUE;
        case WM_COMMAND:
            return onCommand(message);
        case WM_CLOSE:
            editor::raise(controls_->control<Button>("CloseButton").OnClick);
            return 0;
        case WM_ACTIVATE:
            keepFocusOnActivation(hwnd_, LOWORD(message.wParam) != WA_INACTIVE, focus_);
            return 0;
        case WM_DPICHANGED:
            return onDpiChanged(message);
        case WM_NCDESTROY:
            // Gone with its owner (the main window closed by the system, say):
            // the loop that waits for it ends.
            close();
            hwnd_ = nullptr;
            return message.passOn();
        default:
            return message.passOn();
    }
}

// Escape comes as IDCANCEL from the dialog manager: "Close". Enter where no
// button is the default comes as IDOK: "Restore", if it may.
LRESULT BackupsDialog::onCommand(const Message& message) {
    const WORD id = LOWORD(message.wParam);
    if (id == IDCANCEL) {
        editor::raise(controls_->control<Button>("CloseButton").OnClick);
    } else if (id == IDOK) {
        auto& restore = controls_->control<Button>("RestoreButton");
        if (restore.enabled())
            editor::raise(restore.OnClick);
    }
    return 0;
}

LRESULT BackupsDialog::onDpiChanged(const Message& message) {
    dpi_ = HIWORD(message.wParam);
    const auto* suggested = reinterpret_cast<const RECT*>(message.lParam);
    ::SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    applyDpi(false);
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return 0;
}

}  // namespace win32
