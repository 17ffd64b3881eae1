// The floor of the Win32 start-up: the editor's window with the same 35
// windows (classes, styles, ids, places, fonts, texts and items) made in plain
// Win32 from the form's description, each made at its place and given its font
// at once; no behaviour behind them. Ends once it has painted its first frame.
#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>

#include "editor/form_description.h"
#include "first_frame.h"

namespace {

using editor::ControlDescription;
using editor::ControlKind;

// Top-level window class; it is given the program icon.
constexpr wchar_t kFormClass[] = L"FloorForm";
// Class with the default procedure for panels, tab pages and the spin part of spin edits: a
// button-face rectangle that can hold children.
constexpr wchar_t kContainerClass[] = L"FloorContainer";
// Resource ids in the executable: the program icon, and the bitmap shown for PictureId::General.
constexpr int kProgramIconId = 1;
constexpr int kGeneralPictureId = 100;

// A UTF-8 string never needs more UTF-16 units than it has bytes ("é" is 2 bytes, 1 unit), so the
// buffer is sized to the byte count and shrunk to what MultiByteToWideChar wrote; for empty text
// or a failed conversion the call returns 0 and the result is empty.
std::wstring widen(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                              static_cast<int>(wide.size()))));
    return wide;
}

// Its windows paint the button face colour and do nothing else; hInstance is the executable's, the
// same one child passes to CreateWindowExW.
void registerClass(const wchar_t* name, HICON icon) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hIcon = icon;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    ::RegisterClassExW(&windowClass);
}

// Makes the form's controls one description row at a time, keeping each window by its row name so
// that later rows can name it as their parent.
class Builder {
  public:
    // The top-level window is entered as "Form1" so that rows placed on the form itself find their
    // parent.
    Builder(HWND form, HFONT font, HFONT bold) : font_(font), bold_(bold) { made_["Form1"] = form; }

    void make(const ControlDescription& row, int id) {
        const editor::Place& at = row.place;
        const std::wstring text = widen(row.text);
        const DWORD disabled = row.enabled ? 0 : WS_DISABLED;
        // A row must come after its parent; map::at throws std::out_of_range for a name not yet
        // made.
        HWND parent = made_.at(row.parent);
        HWND made = nullptr;
        switch (row.kind) {
            case ControlKind::PageControl:
                // The page control becomes a tab control, made at its place before its TabSheet
                // rows, which add their tabs to it through page.
                made = child(0, WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPCHILDREN, at, parent, id);
                break;
            case ControlKind::TabSheet:
                made = page(text, parent, id);
                break;
            case ControlKind::Button:
                made = child(0, WC_BUTTONW, text, WS_TABSTOP | BS_PUSHBUTTON | disabled, at, parent,
                             id);
                break;
            case ControlKind::Label:
                made = child(0, WC_STATICW, text, SS_LEFT | SS_NOPREFIX, at, parent, id,
                             row.bold ? bold_ : font_);
                break;
            // EM_SETLIMITTEXT with a maxLength of 0 sets the system's largest limit, not zero.
            case ControlKind::Edit:
                made = child(WS_EX_CLIENTEDGE, WC_EDITW, text,
                             WS_TABSTOP | ES_AUTOHSCROLL | (row.readOnly ? ES_READONLY : 0), at,
                             parent, id);
                ::SendMessageW(made, EM_SETLIMITTEXT, static_cast<WPARAM>(row.maxLength), 0);
                break;
            case ControlKind::ComboBox:
                made = comboBox(row, at, parent, id, disabled);
                break;
            case ControlKind::ListView:
                made = listView(row, parent, id);
                break;
            case ControlKind::SpinEdit:
                // The spin part is a 15-wide child of the edit in its client coordinates, with 4
                // allowed for the client edge on both sides: a field 60 by 21 puts it at x 41, 17
                // high; WS_CLIPCHILDREN keeps the edit from painting over it.
                made =
                    child(WS_EX_CLIENTEDGE, WC_EDITW, text,
                          WS_TABSTOP | WS_CLIPCHILDREN | ES_AUTOHSCROLL | disabled, at, parent, id);
                ::SendMessageW(made, EM_SETLIMITTEXT, static_cast<WPARAM>(row.maxLength), 0);
                // The spin button inside the field, at its right.
                child(0, kContainerClass, L"", disabled, {at.width - 4 - 15, 0, 15, at.height - 4},
                      made, 1);
                break;
            // LBS_NOINTEGRALHEIGHT keeps the exact height given; without LBS_SORT the items stay
            // in the row's order, and each temporary wide string lasts until its LB_ADDSTRING call
            // returns.
            case ControlKind::ListBox:
                made = child(WS_EX_CLIENTEDGE, WC_LISTBOXW, L"",
                             WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, at, parent, id);
                ::SendMessageW(made, LB_SETITEMHEIGHT, 0, row.itemHeight);
                for (const std::string& item : row.items)
                    ::SendMessageW(made, LB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(widen(item).c_str()));
                break;
            case ControlKind::GroupBox:
                // WS_EX_CONTROLPARENT lets tab navigation reach the children of group boxes,
                // panels and pages.
                made = child(WS_EX_CONTROLPARENT, WC_BUTTONW, text, BS_GROUPBOX, at, parent, id);
                break;
            case ControlKind::Panel:
                made = child(WS_EX_CONTROLPARENT, kContainerClass, L"", WS_CLIPCHILDREN, at, parent,
                             id);
                break;
            case ControlKind::Picture:
                made = picture(row, at, parent, id);
                break;
            case ControlKind::Bevel:
                // A bevel is drawn as an etched horizontal line.
                made = child(0, WC_STATICW, L"", SS_ETCHEDHORZ, at, parent, id);
                break;
        }
        // A name met twice keeps the later window.
        made_[row.name] = made;
    }

  private:
    // Every control is made visible at its place with its id as menu handle, and given its font
    // with no redraw, as nothing is shown yet; a null font means the normal one.
    HWND child(DWORD exStyle, const wchar_t* windowClass, const std::wstring& text, DWORD style,
               const editor::Place& at, HWND parent, int id, HFONT font = nullptr) {
        HWND hwnd = ::CreateWindowExW(
            exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, at.left, at.top,
            at.width, at.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
            ::GetModuleHandleW(nullptr), nullptr);
        ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : font_), FALSE);
        return hwnd;
    }

    // A tab of its page control, and its page over the tab's display area,
    // shown for the first tab alone.
    HWND page(const std::wstring& caption, HWND tabs, int id) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(caption.c_str());
        // The new tab goes after the existing ones: with two tabs, index is 2.
        const auto index = ::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
        ::SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item));
        // TCM_ADJUSTRECT with FALSE turns the tab control's client rectangle into its display
        // area, in the tab control's own coordinates, which the page needs as the tab control is
        // its parent.
        RECT area;
        ::GetClientRect(tabs, &area);
        ::SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        HWND hwnd =
            child(WS_EX_CONTROLPARENT, kContainerClass, L"", WS_CLIPCHILDREN,
                  {area.left, area.top, area.right - area.left, area.bottom - area.top}, tabs, id);
        if (index > 0)
            ::ShowWindow(hwnd, SW_HIDE);
        return hwnd;
    }

    // A drop-down list's window height includes its dropped list: a row 21 high with 3 items of 13
    // becomes 21 + 39 + 2 = 62. `at` is a copy, so the row's place is unchanged.
    HWND comboBox(const ControlDescription& row, editor::Place at, HWND parent, int id,
                  DWORD disabled) {
        at.height += row.itemHeight * static_cast<int>(row.items.size()) + 2;
        HWND hwnd = child(0, WC_COMBOBOXW, L"",
                          WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | disabled, at, parent, id);
        ::SendMessageW(hwnd, CB_SETITEMHEIGHT, 0, row.itemHeight);
        for (const std::string& item : row.items)
            ::SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(item).c_str()));
        return hwnd;
    }

    // The report view takes row.place as it is; columns go in first, then one item for each entry
    // of row.items, each with only its first column's text, appended in order.
    HWND listView(const ControlDescription& row, HWND parent, int id) {
        HWND hwnd = child(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                          WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER, row.place,
                          parent, id);
        ::SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                       LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        for (std::size_t i = 0; i < row.columns.size(); ++i) {
            const std::wstring caption = widen(row.columns[i].caption);
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = row.columns[i].width;
            column.pszText = const_cast<wchar_t*>(caption.c_str());
            ::SendMessageW(hwnd, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        }
        for (std::size_t i = 0; i < row.items.size(); ++i) {
            const std::wstring caption = widen(row.items[i]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(i);
            item.pszText = const_cast<wchar_t*>(caption.c_str());
            ::SendMessageW(hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        return hwnd;
    }

    // Only PictureId::General gets the bitmap resource; any other picture shows the program icon
    // at the system's default size.
    HWND picture(const ControlDescription& row, const editor::Place& at, HWND parent, int id) {
        const bool bitmap = row.picture == editor::PictureId::General;
        HWND hwnd = child(0, WC_STATICW, L"", bitmap ? SS_BITMAP : SS_ICON, at, parent, id);
        HANDLE image = ::LoadImageW(::GetModuleHandleW(nullptr),
                                    MAKEINTRESOURCEW(bitmap ? kGeneralPictureId : kProgramIconId),
                                    bitmap ? IMAGE_BITMAP : IMAGE_ICON, 0, 0,
                                    bitmap ? LR_CREATEDIBSECTION : LR_DEFAULTSIZE);
        ::SendMessageW(hwnd, STM_SETIMAGE, bitmap ? IMAGE_BITMAP : IMAGE_ICON,
                       reinterpret_cast<LPARAM>(image));
        return hwnd;
    }

    HFONT font_;
    HFONT bold_;
    // Row name to window, "Form1" included; the map holds handles only, and the children go with
    // the top-level window when it is destroyed.
    std::map<std::string, HWND> made_;
};

// The two fonts differ only in weight; -11 asks for an 11-unit character height, as in the bare
// window.
HFONT createFont(int weight) {
    return ::CreateFontW(-11, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // The tab and list view classes must be registered before any such control is made; the
    // standard classes cover buttons, edits, statics and list and combo boxes.
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    const editor::FormDescription& form = editor::form1Description();
    // LR_SHARED leaves the icon's lifetime to the system, so the program never destroys it.
    registerClass(kFormClass,
                  static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconId),
                                                  IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED)));
    registerClass(kContainerClass, nullptr);
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    constexpr DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;
    // The description gives the client size; AdjustWindowRectEx turns it into the outer size for
    // these styles.
    RECT frame{0, 0, form.clientWidth, form.clientHeight};
    ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    HWND window = ::CreateWindowExW(exStyle, kFormClass, widen(form.caption).c_str(), style,
                                    CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                    frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    HFONT font = createFont(FW_NORMAL);
    HFONT bold = createFont(FW_BOLD);
    Builder builder(window, font, bold);
    // Ids follow the rows' order from 101: the first row gets 101, the tenth 110.
    int id = 100;
    for (const ControlDescription& row : form.controls) builder.make(row, ++id);
    // The window and its controls are destroyed only after the report, and the fonts deleted after
    // the windows, so no control is left holding a deleted font.
    showAndReportFirstFrame(window, showCommand);
    ::DestroyWindow(window);
    ::DeleteObject(font);
    ::DeleteObject(bold);
    return 0;
}
