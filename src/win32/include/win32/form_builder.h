// A form's controls made from its description (editor/form_description.h), one
// small factory per kind, with the window of each control by its name: what
// every window of the program builds itself from.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "editor/form_description.h"
#include "win32/control.h"

namespace win32 {

class BuiltForm {
  public:
    // Makes every control of `form` inside `window`, siblings in the order of
    // the description (Tab's order: a window without a tab order of its own
    // steps through its children in Z order); control i gets the id firstId + i.
    BuiltForm(const editor::FormDescription& form, HWND window, int firstId);

    int idOf(std::string_view name) const;
    // The window of the control `name` (a page's, the form's own), or null.
    HWND window(std::string_view name) const;
    // The control `name` as its kind; std::invalid_argument when it is not one.
    template <class Kind>
    Kind& control(std::string_view name) const {
        const auto found = controls_.find(name);
        Kind* control =
            found == controls_.end() ? nullptr : dynamic_cast<Kind*>(found->second.get());
        if (!control)
            throw std::invalid_argument("no such control: " + std::string(name));
        return *control;
    }

    // Every control in its place scaled to `dpi`, parents first.
    void layOut(UINT dpi) const;
    // `font` for every control, `bold` for those the description makes bold.
    void setFonts(HFONT font, HFONT bold) const;

  private:
    void make(const editor::ControlDescription& row);

    const editor::FormDescription& form_;
    int firstId_;
    std::map<std::string, std::unique_ptr<Control>, std::less<>> controls_;
    std::map<std::string, HWND, std::less<>> windows_;
};

}  // namespace win32
