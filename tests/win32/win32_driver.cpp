// The behaviour tables against the real Win32 window under wine, with the
// messages a user's clicks and keys produce.
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "form_driver.h"
#include "user_input.h"
#include "win32/form1_window.h"
#include "win32/list_view.h"
#include "win32/page_control.h"
#include "win32/simple_controls.h"
#include "win32/spin_edit.h"
#include "win32/text.h"

namespace tables {
namespace {

// Maps each Control to the id the window registers it under; a value outside the listed
// enumerators leaves the switch and throws std::invalid_argument.
std::string_view idOf(Control control) {
    switch (control) {
        case Control::Button1:
            return "Button1";
        case Control::Button2:
            return "Button2";
        case Control::Update1:
            return "Update1";
        case Control::Button3:
            return "Button3";
        case Control::Button4:
            return "Button4";
        case Control::Edit2:
            return "Edit2";
        case Control::ComboBox2:
            return "ComboBox2";
        case Control::ComboBox3:
            return "ComboBox3";
        case Control::ComboBox4:
            return "ComboBox4";
        case Control::SpinEdit1:
            return "SpinEdit1";
        case Control::SpinEdit2:
            return "SpinEdit2";
    }
    throw std::invalid_argument("no such control");
}

// Any List other than ListView1 maps to ListView2.
std::string_view idOf(List list) {
    return list == List::ListView1 ? "ListView1" : "ListView2";
}

// Drives the real window with synthesised input and records what the form reports back: error
// boxes go into errors_, file-chooser replies come from answer_, and beeps of either spin edit are
// counted in beeps_.
class Win32Driver final : public FormDriver {
  public:
    // The hooks are installed before the window is shown, and the final pump processes the
    // messages that showing and activating it queued.
    Win32Driver() : window_("C:\\Program Files\\Duskmarrow\\duskmarrow-editor.exe") {
        window_.form().setErrorBox([this](const std::string& caption, const std::string& text) {
            errors_.push_back({caption, text});
        });
        // Each time the form asks for a file, it gets a copy of the last answer given to
        // answerFileDialog, and std::nullopt until one is given.
        window_.form().setFileChooser([this] { return answer_; });
        for (std::string_view field : {"SpinEdit1", "SpinEdit2"})
            window_.spinEdit(field).setBeep([this] { ++beeps_; });
        window_.show(SW_SHOWNORMAL);
        ::SetForegroundWindow(window_.hwnd());
        pump();
    }

    void answerFileDialog(std::optional<std::string> path) override { answer_ = std::move(path); }
    // Hands back the errors shown since the last call and leaves the list empty.
    std::vector<ShownError> takeErrors() override { return std::exchange(errors_, {}); }

    // The system delivers no click to a disabled control.
    void click(Control control) override {
        HWND button = at(idOf(control));
        // The page holding the button is brought forward first, so the click lands on a visible
        // control.
        showPageOf(button);
        if (!::IsWindowEnabled(button))
            return;
        win32test::clickCentre(button);
    }

    void clickRow(List list, int row) override {
        HWND view = at(idOf(list));
        showPageOf(view);
        win32test::clickRow(view, row);
    }

    void arrowTo(List list, int row) override {
        HWND view = at(idOf(list));
        showPageOf(view);
        ::SetFocus(view);
        pump();
        // Home puts the selection on row 0, then one Down press per row, so row 3 takes Home and
        // three Downs.
        win32test::pressKey(window_.hwnd(), VK_HOME);
        for (int i = 0; i < row; ++i) win32test::pressKey(window_.hwnd(), VK_DOWN);
    }

    void pressSpace(List list) override {
        HWND view = at(idOf(list));
        showPageOf(view);
        // Focus is set only when it is elsewhere, so a list that already has focus receives no
        // extra focus change before the space.
        if (::GetFocus() != view) {
            ::SetFocus(view);
            pump();
        }
        win32test::pressKey(window_.hwnd(), VK_SPACE);
    }

    void type(Control control, const std::string& keys) override {
        HWND edit = focusField(control);
        if (!edit)
            return;
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        win32test::typeText(window_.hwnd(), L"\b" + win32::widen(keys));
    }

    // Ctrl+V as the keyboard types it, over the whole text.
    void paste(Control control, const std::string& text) override {
        HWND edit = focusField(control);
        if (!edit)
            return;
        // The clipboard is filled before the text is selected, and the paste then replaces
        // everything in the field.
        putOnClipboard(win32::widen(text));
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        win32test::typeText(window_.hwnd(), L"\x16");
    }

    void putText(Control control, const std::string& text) override {
        // Writes the text straight into the spin edit without any key messages, so the control
        // must be one of the spin edits.
        window_.spinEdit(idOf(control)).setText(text);
        pump();
    }

    // One key press per call: any positive delta sends Up, zero or negative sends Down.
    void stepKey(Control control, int delta) override {
        if (focusField(control))
            win32test::pressKey(window_.hwnd(), delta > 0 ? VK_UP : VK_DOWN);
    }

    void pick(Control control, int index) override {
        HWND choice = at(idOf(control));
        showPageOf(choice);
        if (::IsWindowEnabled(choice))
            win32test::pickItem(choice, index);
    }

    void handOver(const std::vector<std::string>& paths) override {
        std::vector<std::wstring> wide;
        for (const std::string& path : paths) wide.push_back(win32::widen(path));
        win32test::dropFiles(window_.hwnd(), wide);
    }

    bool enabled(Control control) override { return ::IsWindowEnabled(at(idOf(control))); }
    std::string text(Control control) override { return win32::windowText(at(idOf(control))); }
    long long maxValue(Control control) override {
        return window_.spinEdit(idOf(control)).maxValue();
    }
    int itemIndex(Control control) override {
        // Returns CB_ERR, that is -1, when the combo box has no selected item.
        return static_cast<int>(::SendMessageW(at(idOf(control)), CB_GETCURSEL, 0, 0));
    }

    std::string caption(List list, int row) override {
        // A 260-character buffer caps the caption; longer text comes back cut to fit.
        std::wstring text(260, L'\0');
        // Zero-initialising the item leaves iSubItem at 0, so the text read is the first column's.
        LVITEMW item{};
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        const auto length =
            ::SendMessageW(at(idOf(list)), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        // LVM_GETITEMTEXTW returns the number of characters copied, so the resize drops the unused
        // zeros of the buffer.
        text.resize(static_cast<std::size_t>(length));
        return win32::narrow(text);
    }

    // The list view shows a row without any value as an empty cell.
    std::optional<std::string> value(List list, int row) override {
        return window_.listView(idOf(list)).value(row);
    }

    int beeps() override { return beeps_; }
    editor::TForm1& behaviour() override { return window_.form(); }
    win32::Form1Window& form() { return window_; }

  private:
    HWND at(std::string_view id) const { return window_.control(id); }
    void pump() { win32test::pump(window_.hwnd()); }

    void putOnClipboard(const std::wstring& text) {
        if (!::OpenClipboard(window_.hwnd()))
            throw std::runtime_error("the clipboard cannot be opened");
        ::EmptyClipboard();
        // The count includes the terminating null: "abc" takes (3 + 1) * 2 = 8 bytes.
        const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
        ::GlobalUnlock(memory);
        ::SetClipboardData(CF_UNICODETEXT, memory);
        ::CloseClipboard();
    }

    // Clicks the tabs of the pages that hold `control`, outermost first.
    void showPageOf(HWND control) {
        // Each tab control with its pages in tab order; a page's index in the list is the tab
        // index clicked to show it.
        const std::pair<std::string_view, std::vector<std::string_view>> pageControls[] = {
            {"PageControl1", {"TabSheet1", "TabSheet2", "TabSheet3"}},
            {"PageControl2", {"TabSheet4", "TabSheet5"}},
        };
        for (const auto& [tabs, pages] : pageControls) {
            for (std::size_t i = 0; i < pages.size(); ++i) {
                HWND page = at(pages[i]);
                // IsChild matches any descendant, and a page inside a hidden page is itself not
                // visible, so checking PageControl1 first opens the outer page before the inner
                // pages are tested.
                if (::IsChild(page, control) && !::IsWindowVisible(page))
                    win32test::clickTab(at(tabs), static_cast<int>(i));
            }
        }
    }

    // Clicks into the field's text; null when it takes no focus.
    HWND focusField(Control control) {
        HWND edit = at(idOf(control));
        showPageOf(edit);
        if (!::IsWindowEnabled(edit))
            return nullptr;
        RECT client;
        ::GetClientRect(edit, &client);
        // Clicks 4 pixels from the left at half the client height, for example y = 10 for a height
        // of 21, so the click lands inside the text area.
        win32test::clickAt(edit, {4, client.bottom / 2});
        return edit;
    }

    win32::Form1Window window_;
    std::optional<std::string> answer_;
    std::vector<ShownError> errors_;
    int beeps_ = 0;
};

}  // namespace

std::unique_ptr<FormDriver> makeFormDriver() {
    return std::make_unique<Win32Driver>();
}

win32::Form1Window& win32FormOf(FormDriver& driver) {
    // The reference cast throws std::bad_cast if the driver is not a Win32Driver.
    return dynamic_cast<Win32Driver&>(driver).form();
}

}  // namespace tables
