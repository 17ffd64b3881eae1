/*
 * Runs the editor's real Form1 window for each test, with its file chooser and error box replaced
 * by lambdas that hand out the fixture's queued answer and record what would have been shown.
 * Construction shows and foregrounds the window and drains its messages. Helpers then look
 * controls up by name and read their text, state, cells and places.
 */
#include "form1_fixture.h"

#include <commctrl.h>
#include <oleacc.h>

#include "user_input.h"
#include "win32/list_view.h"
#include "win32/simple_controls.h"
#include "win32/text.h"

namespace win32test {

Form1Test::Form1Test() : window_("C:\\Program Files\\Duskmarrow\\duskmarrow-editor.exe") {
    // Each call counts one dialog and takes the queued answer, leaving none behind, so a second
    // open without a new answer behaves as a cancel.
    window_.form().setFileChooser([this] {
        ++fileDialogs_;
        return std::exchange(nextFile_, std::nullopt);
    });
    window_.form().setErrorBox([this](const std::string& caption, const std::string& text) {
        errors_.push_back({caption, text});
    });
    window_.show(SW_SHOWNORMAL);
    ::SetForegroundWindow(window_.hwnd());
    pump();
}

Form1Test::~Form1Test() {
    pump();
}

void Form1Test::pump() const {
    win32test::pump(window_.hwnd());
}

void Form1Test::openThroughDialog(const std::string& path) {
    answerFileDialog(path);
    clickTab(at("PageControl1"), 1);
    ::SendMessageW(at("Button1"), BM_CLICK, 0, 0);
    pump();
}

std::string Form1Test::text(std::string_view id) const {
    return win32::windowText(at(id));
}

bool Form1Test::enabled(std::string_view id) const {
    return ::IsWindowEnabled(at(id));
}

std::string Form1Test::cell(std::string_view list, int row, int column) const {
    return win32::cellTextOf(at(list), row, column);
}

int Form1Test::activePage(std::string_view tabs) const {
    return static_cast<int>(::SendMessageW(at(tabs), TCM_GETCURSEL, 0, 0));
}

RECT Form1Test::placeOf(std::string_view id) const {
    HWND control = at(id);
    RECT rect;
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring accessibleName(HWND control) {
    IAccessible* accessible = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&accessible))))
        return L"(no accessible object)";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result;
    // A null name with S_OK leaves the result empty, and freeing a null BSTR does nothing.
    if (accessible->get_accName(self, &name) == S_OK && name)
        result = name;
    ::SysFreeString(name);
    accessible->Release();
    return result;
}

}  // namespace win32test
