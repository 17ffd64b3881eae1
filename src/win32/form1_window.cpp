#include "win32/form1_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <stdexcept>

#include "editor/error_box.h"
#include "editor/info_texts.h"
#include "rows/attribute_rows.h"
#include "rows/choices.h"
#include "rows/skill_names.h"
#include "win32/control.h"
#include "win32/dialogs.h"
#include "win32/dpi.h"
#include "win32/list_view.h"
#include "win32/page_control.h"
#include "win32/pictures.h"
#include "win32/simple_controls.h"
#include "win32/spin_edit.h"
#include "win32/text.h"

namespace win32 {
namespace {

constexpr int kClientWidth = 371;
constexpr int kClientHeight = 252;
constexpr int kFontHeight = 11;
constexpr int kListItemHeight = 13;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;

template <std::size_t N>
std::vector<std::string> itemsOf(const std::array<const char*, N>& items) {
    return {items.begin(), items.end()};
}

std::vector<std::string> attributeCaptions() {
    std::vector<std::string> captions;
    for (const auto& row : rows::kAttributeRows) captions.emplace_back(row.caption);
    return captions;
}

HFONT createFont(UINT dpi, int weight) {
    HFONT font = ::CreateFontW(-scaled(kFontHeight, dpi), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    if (!font)
        throw std::runtime_error("CreateFontW failed");
    return font;
}

void registerWindowClass(WNDPROC proc) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (::GetClassInfoExW(instance, kForm1Class, &windowClass))
        return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(::LoadImageW(
        instance, MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kForm1Class;
    if (!::RegisterClassExW(&windowClass))
        throw std::runtime_error("RegisterClassExW failed for the window");
}

// The window is drawn anew after a change of fonts anyway.
BOOL CALLBACK setFont(HWND hwnd, LPARAM font) {
    ::SendMessageW(hwnd, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}

// A label's text in its own font, its lines one below the other.
int textWidth(HWND label) {
    std::wstring text = widen(windowText(label));
    HDC dc = ::GetDC(label);
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT bounds{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
                DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    ::SelectObject(dc, old);
    ::ReleaseDC(label, dc);
    return bounds.right - bounds.left;
}

struct Search {
    int id;
    HWND found;
};

BOOL CALLBACK findId(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (::GetDlgCtrlID(hwnd) != search->id)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

}  // namespace

Form1Window::Form1Window(const std::string& programPath)
    : errorCaption_(editor::errorBoxCaption(programPath)) {
    registerWindowClass(windowProc);
    hwnd_ = ::CreateWindowExW(kExStyle, kForm1Class, kForm1Caption, kStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, 0, 0, nullptr, nullptr, ::GetModuleHandleW(nullptr),
                              nullptr);
    if (!hwnd_)
        throw std::runtime_error("CreateWindowExW failed for the window");
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Neither minimise, maximise nor a change of size: the system menu offers
    // moving and closing alone.
    HMENU menu = ::GetSystemMenu(hwnd_, FALSE);
    for (UINT command : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
        ::DeleteMenu(menu, command, MF_BYCOMMAND);
    dpi_ = dpiOfWindow(hwnd_);
    createFonts();
    createControls();
    applyFonts();
    layOut();
    sizeWindow(true);

    editor::FormControls controls{*this,       *PageControl1_, *Button2_,   *Update1_,
                                  *Button1_,   *Edit2_,        *ComboBox2_, *ComboBox3_,
                                  *ComboBox4_, *ListView1_,    *SpinEdit1_, *Button3_,
                                  *ListView2_, *SpinEdit2_,    *Button4_};
    form_ = std::make_unique<editor::TForm1>(controls, programPath);
    form_->setErrorBox([this](const std::string& caption, const std::string& text) {
        showErrorBox(hwnd_, caption, text);
    });
    form_->setFileChooser([this] { return chooseFile(hwnd_); });
}

Form1Window::~Form1Window() {
    if (hwnd_)
        ::DestroyWindow(hwnd_);
    ::DeleteObject(font_);
    ::DeleteObject(boldFont_);
}

void Form1Window::createControls() {
    auto plain = [this](DWORD exStyle, const wchar_t* windowClass, const std::wstring& text,
                        DWORD style, HWND parent, int id, int left, int top, int width,
                        int height) {
        HWND hwnd = createChild(exStyle, windowClass, text, WS_VISIBLE | style, parent, id);
        plainWindows_.push_back({hwnd, left, top, width, height});
        return hwnd;
    };
    auto label = [&](HWND parent, int id, const std::string& text, int left, int top, int width,
                     int height = 13) {
        HWND hwnd = plain(0, WC_STATICW, widen(text), SS_LEFTNOWORDWRAP | SS_NOPREFIX, parent, id,
                          left, top, width, height);
        plainWindows_.back().growsToText = true;
        return hwnd;
    };
    auto put = [this](Control& control, int left, int top, int width, int height) {
        placed_.push_back({&control, {left, top, width, height}});
    };

    Button2_ = std::make_unique<Button>(hwnd_, kButton2, "Close", true);
    put(*Button2_, 10, 223, 75, 23);
    PageControl1_ = std::make_unique<PageControl>(
        hwnd_, kPageControl1, std::vector<std::string>{"General", "Settings", "Info"}, kTabSheet1);
    put(*PageControl1_, 9, 8, 352, 208);
    Update1_ = std::make_unique<Button>(hwnd_, kUpdate1, "Save All", false);
    put(*Update1_, 88, 223, 75, 23);

    HWND general = PageControl1_->page(0);
    Panel1_ = std::make_unique<Panel>(general, kPanel1, L"Panel1");
    put(*Panel1_, 10, 11, 123, 103);
    Image1_ = std::make_unique<Picture>(Panel1_->hwnd(), kImage1, Picture::Kind::Bitmap,
                                        kGeneralPictureId);
    put(*Image1_, 1, 1, 121, 101);
    label(general, kLabel1, "Duskmarrow - Savegame\n           Editor", 177, 31, 120, 26);
    label(general, kLabel2, editor::kCreditText, 184, 69, 108);
    plain(0, WC_STATICW, L"", SS_ETCHEDHORZ, general, kBevel1, 5, 136, 332, 2);

    // A label right before its control in Z order names it for a screen reader.
    HWND settings = PageControl1_->page(1);
    label(settings, kLabel6, "Class:", 10, 100, 28);
    ComboBox2_ =
        std::make_unique<ComboBox>(settings, kComboBox2, itemsOf(rows::kClassItems), false);
    put(*ComboBox2_, 56, 96, 88, 21);
    label(settings, kLabel7, "Difficult:", 10, 128, 38);
    ComboBox3_ =
        std::make_unique<ComboBox>(settings, kComboBox3, itemsOf(rows::kDifficultyItems), false);
    put(*ComboBox3_, 56, 124, 88, 21);
    HWND group = plain(0, WC_BUTTONW, L"Savegame:", BS_GROUPBOX | WS_CLIPCHILDREN, settings,
                       kGroupBox1, 10, 7, 133, 53);
    makeContainer(group);
    Button1_ = std::make_unique<Button>(group, kButton1, "Open...", true);
    put(*Button1_, 10, 20, 75, 23);
    label(settings, kLabel5, "Name:", 10, 71, 31);
    Edit2_ = std::make_unique<ReadOnlyEdit>(settings, kEdit2, 15);
    put(*Edit2_, 56, 68, 88, 21);
    PageControl2_ = std::make_unique<PageControl>(
        settings, kPageControl2, std::vector<std::string>{"Charakter", "Skills"}, kTabSheet4);
    put(*PageControl2_, 152, 7, 185, 166);
    label(settings, kLabel3, "Profi:", 10, 158, 24);
    ComboBox4_ =
        std::make_unique<ComboBox>(settings, kComboBox4, itemsOf(rows::kProfiItems), false);
    put(*ComboBox4_, 56, 152, 88, 21);

    HWND charakter = PageControl2_->page(0);
    ListView1_ = std::make_unique<ListView>(charakter, kListView1, Column{"Attributes:", 75},
                                            Column{"Points:", 76}, attributeCaptions());
    put(*ListView1_, 6, 6, 165, 95);
    SpinEdit1_ = std::make_unique<SpinEdit>(charakter, kSpinEdit1, 9, rows::kWideBound);
    put(*SpinEdit1_, 5, 110, 90, 21);
    Button3_ = std::make_unique<Button>(charakter, kButton3, "Set", false);
    put(*Button3_, 98, 108, 75, 23);

    HWND skills = PageControl2_->page(1);
    SpinEdit2_ = std::make_unique<SpinEdit>(skills, kSpinEdit2, 3, 255);
    put(*SpinEdit2_, 5, 110, 90, 21);
    Button4_ = std::make_unique<Button>(skills, kButton4, "Set", false);
    put(*Button4_, 98, 108, 75, 23);
    ListView2_ = std::make_unique<ListView>(skills, kListView2, Column{"Skills:", 100},
                                            Column{"Points:", 51},
                                            std::vector<std::string>(rows::kSkillRowCount));
    put(*ListView2_, 6, 6, 165, 95);

    HWND info = PageControl1_->page(2);
    HWND lines = plain(WS_EX_CLIENTEDGE, WC_LISTBOXW, L"",
                       WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, info, kListBox1,
                       10, 11, 271, 116);
    for (const char* line : editor::kInfoLines)
        ::SendMessageW(lines, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(line).c_str()));
    Image2_ = std::make_unique<Picture>(info, kImage2, Picture::Kind::Icon, kProgramIconId);
    put(*Image2_, 296, 12, 32, 32);
}

void Form1Window::createFonts() {
    HFONT font = createFont(dpi_, FW_NORMAL);
    HFONT bold = createFont(dpi_, FW_BOLD);
    std::swap(font_, font);
    std::swap(boldFont_, bold);
    if (font)
        ::DeleteObject(font);
    if (bold)
        ::DeleteObject(bold);
}

void Form1Window::applyFonts() {
    ::EnumChildWindows(hwnd_, setFont, reinterpret_cast<LPARAM>(font_));
    ::SendMessageW(control(kLabel1), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
}

// Every place scaled to the window's DPI; the lists' rows follow the font, and
// never fall below the height of a line of it.
void Form1Window::layOut() {
    for (const auto& [control, place] : placed_)
        control->place({place[0], place[1], place[2], place[3]}, dpi_);
    for (const PlainWindow& window : plainWindows_) {
        const RECT rect = scaled(Place{window.left, window.top, window.width, window.height}, dpi_);
        int width = rect.right - rect.left;
        if (window.growsToText)
            width = std::max(width, textWidth(window.hwnd));
        ::SetWindowPos(window.hwnd, nullptr, rect.left, rect.top, width, rect.bottom - rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HWND lines = control(kListBox1);
    TEXTMETRICW metrics{};
    HDC dc = ::GetDC(lines);
    HGDIOBJ old = ::SelectObject(dc, font_);
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(lines, dc);
    const int itemHeight =
        std::max<int>(scaled(kListItemHeight, dpi_), metrics.tmHeight + metrics.tmExternalLeading);
    ::SendMessageW(lines, LB_SETITEMHEIGHT, 0, itemHeight);
}

void Form1Window::sizeWindow(bool centre) {
    const int clientWidth = scaled(kClientWidth, dpi_);
    const int clientHeight = scaled(kClientHeight, dpi_);
    RECT frame{0, 0, clientWidth, clientHeight};
    adjustFrameForDpi(frame, kStyle, kExStyle, dpi_);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    for (int attempt = 0; attempt < 2; ++attempt) {
        frameSize_ = {width, height};
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        int left = 0;
        int top = 0;
        if (centre) {
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
            left = (monitor.rcMonitor.left + monitor.rcMonitor.right - width) / 2;
            top = (monitor.rcMonitor.top + monitor.rcMonitor.bottom - height) / 2;
        } else {
            flags |= SWP_NOMOVE;
        }
        ::SetWindowPos(hwnd_, nullptr, left, top, width, height, flags);
        // The frame a system draws may differ from what it computes for a DPI
        // (wine keeps its frame at the system's DPI): the client area decides.
        RECT client;
        ::GetClientRect(hwnd_, &client);
        if (client.right == clientWidth && client.bottom == clientHeight)
            return;
        width += clientWidth - client.right;
        height += clientHeight - client.bottom;
    }
}

HWND Form1Window::control(ControlId id) const {
    Search search{id, nullptr};
    ::EnumChildWindows(hwnd_, findId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

SpinEdit& Form1Window::spinEdit(ControlId id) {
    if (id == kSpinEdit1)
        return *SpinEdit1_;
    if (id == kSpinEdit2)
        return *SpinEdit2_;
    throw std::invalid_argument("not a numeric field");
}

const ListView& Form1Window::listView(ControlId id) const {
    if (id == kListView1)
        return *ListView1_;
    if (id == kListView2)
        return *ListView2_;
    throw std::invalid_argument("not a report list");
}

void Form1Window::show(int showCommand) {
    ::ShowWindow(hwnd_, showCommand);
    ::UpdateWindow(hwnd_);
}

void Form1Window::close() {
    ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

bool Form1Window::isDialogMessage(MSG& message) {
    return hwnd_ && ::IsDialogMessageW(hwnd_, &message);
}

void Form1Window::activated(bool active) {
    if (!active) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(hwnd_, focus))
            focus_ = focus;
        return;
    }
    if (!focus_ || !::IsWindow(focus_) || !::IsWindowVisible(focus_) || !::IsWindowEnabled(focus_))
        focus_ = ::GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    if (focus_)
        ::SetFocus(focus_);
}

void Form1Window::dropped(HDROP drop) {
    std::wstring path(static_cast<std::size_t>(::DragQueryFileW(drop, 0, nullptr, 0)) + 1, L'\0');
    path.resize(::DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    ::DragFinish(drop);
    // Only the first of several files dropped at once is opened.
    if (count > 0 && !path.empty())
        form_->openHandedFile(narrow(path));
}

void Form1Window::showFailure(const std::exception& error) {
    showErrorBox(hwnd_, errorCaption_, editor::errorBoxText(error.what()));
}

LRESULT CALLBACK Form1Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Form1Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    // Nothing may leave a window procedure; the runtime's default handler shows it.
    try {
        return self->handle(message, wParam, lParam);
    } catch (const std::exception& error) {
        self->showFailure(error);
        return 0;
    }
}

LRESULT Form1Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = hwnd_;
    LRESULT result = 0;
    if (routeToControl(message, wParam, lParam, result))
        return result;
    switch (message) {
        case WM_COMMAND:
            // Enter and Escape come as IDOK and IDCANCEL from the dialog manager:
            // they do nothing in this window.
            return 0;
        case WM_ACTIVATE:
            activated(LOWORD(wParam) != WA_INACTIVE);
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_MAXIMIZE:
                case SC_MINIMIZE:
                case SC_SIZE:
                case SC_RESTORE:
                    return 0;
                default:
                    break;
            }
            break;
        case WM_GETMINMAXINFO: {
            // A maximise request keeps the window as it is.
            RECT rect;
            ::GetWindowRect(hwnd_, &rect);
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMaxSize = frameSize_;
            info->ptMaxPosition = {rect.left, rect.top};
            info->ptMinTrackSize = info->ptMaxSize;
            info->ptMaxTrackSize = info->ptMaxSize;
            return 0;
        }
        case WM_DPICHANGED: {
            dpi_ = HIWORD(wParam);
            createFonts();
            applyFonts();
            layOut();
            ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            ::SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
            sizeWindow(false);
            return 0;
        }
        case WM_DROPFILES:
            dropped(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_CLOSE:
            editor::raise(OnClose);
            ::DestroyWindow(hwnd_);
            return 0;
        case WM_NCDESTROY:
            hwnd_ = nullptr;
            if (onDestroyed_)
                onDestroyed_();
            break;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace win32
