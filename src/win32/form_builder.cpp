/*
 * Turns a form's description into live controls inside a given window. BuiltForm walks the rows in
 * order and creates each through its kind's factory, recording the Control object and its window
 * by name. Tab sheets are not created here but looked up, because their page control made them.
 * Each id is the first id plus the row's index, the same rule the page control uses for its pages.
 * layOut and setFonts walk the same rows later to place each control at a DPI and to set the
 * fonts.
 */
#include "win32/form_builder.h"

#include <commctrl.h>

#include "win32/list_view.h"
#include "win32/page_control.h"
#include "win32/pictures.h"
#include "win32/simple_controls.h"
#include "win32/spin_edit.h"
#include "win32/text.h"

namespace win32 {
namespace {

using editor::ControlDescription;
using editor::ControlKind;

// The window is drawn anew after a change of fonts anyway.
BOOL CALLBACK setFont(HWND hwnd, LPARAM font) {
    ::SendMessageW(hwnd, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    // TRUE keeps the enumeration going through every descendant.
    return TRUE;
}

Place placeOf(const ControlDescription& row) {
    return {row.place.left, row.place.top, row.place.width, row.place.height};
}

// Captions and ids come from the rows whose parent is this control, in childrenOf's order. The ids
// follow BuiltForm::idOf's rule so that make can find each page by its id afterwards.
std::unique_ptr<Control> makePageControl(const editor::FormDescription& form,
                                         const ControlDescription& row, HWND parent, int id,
                                         int firstId) {
    std::vector<std::string> captions;
    std::vector<int> pageIds;
    for (const ControlDescription* page : form.childrenOf(row.name)) {
        captions.push_back(page->text);
        pageIds.push_back(firstId + static_cast<int>(form.indexOf(page->name)));
    }
    return std::make_unique<PageControl>(parent, id, captions, pageIds);
}

std::unique_ptr<Control> makeButton(const ControlDescription& row, HWND parent, int id) {
    return std::make_unique<Button>(parent, id, row.text, row.enabled);
}

std::unique_ptr<Control> makeEdit(const ControlDescription& row, HWND parent, int id) {
    // Only read-only edits are supported; any other edit stops the build.
    if (!row.readOnly)
        throw std::logic_error("the window has read-only edits only");
    return std::make_unique<ReadOnlyEdit>(parent, id, row.maxLength);
}

std::unique_ptr<Control> makeComboBox(const ControlDescription& row, HWND parent, int id) {
    auto choice = std::make_unique<ComboBox>(parent, id, row.items, row.itemHeight);
    choice->setEnabled(row.enabled);
    return choice;
}

// A list without rows of its own is one the program fills (a TReportList);
// one with rows keeps them and shows a value beside each (a TListView).
std::unique_ptr<Control> makeListView(const ControlDescription& row, HWND parent, int id) {
    std::vector<Column> columns;
    for (const editor::Column& column : row.columns)
        columns.push_back({column.caption, column.width});
    // For example, a list row with no items gives a ReportList, and one with three items gives a
    // ListView holding those three.
    if (row.items.empty())
        return std::make_unique<ReportList>(parent, id, columns, row.accessibleName);
    return std::make_unique<ListView>(parent, id, columns, row.items);
}

std::unique_ptr<Control> makeSpinEdit(const ControlDescription& row, HWND parent, int id) {
    auto field = std::make_unique<SpinEdit>(parent, id, row.maxLength, row.maxValue);
    field->setText(row.text);
    field->setEnabled(row.enabled);
    return field;
}

std::unique_ptr<Control> makePicture(const ControlDescription& row, HWND parent, int id) {
    // PictureId::General shows the bitmap resource; any other picture id shows the program's icon.
    if (row.picture == editor::PictureId::General)
        return std::make_unique<Picture>(parent, id, Picture::Kind::Bitmap, kGeneralPictureId);
    return std::make_unique<Picture>(parent, id, Picture::Kind::Icon, kProgramIconId);
}

// Dispatches a row to its factory. A TabSheet row, or a kind the switch does not name, reaches the
// logic_error below.
std::unique_ptr<Control> make(const editor::FormDescription& form, const ControlDescription& row,
                              HWND parent, int id, int firstId) {
    switch (row.kind) {
        case ControlKind::PageControl:
            return makePageControl(form, row, parent, id, firstId);
        case ControlKind::Button:
            return makeButton(row, parent, id);
        case ControlKind::Label:
            return std::make_unique<Label>(parent, id, row.text);
        case ControlKind::Edit:
            return makeEdit(row, parent, id);
        case ControlKind::ComboBox:
            return makeComboBox(row, parent, id);
        case ControlKind::ListView:
            return makeListView(row, parent, id);
        case ControlKind::SpinEdit:
            return makeSpinEdit(row, parent, id);
        case ControlKind::ListBox:
            return std::make_unique<ListBox>(parent, id, row.items, row.itemHeight);
        case ControlKind::GroupBox:
            return std::make_unique<GroupBox>(parent, id, row.text);
        case ControlKind::Panel:
            return std::make_unique<Panel>(parent, id, widen(row.text));
        case ControlKind::Picture:
            return makePicture(row, parent, id);
        case ControlKind::Bevel:
            return std::make_unique<Bevel>(parent, id);
        case ControlKind::TabSheet:
            break;
    }
    throw std::logic_error("a page is made by its page control");
}

}  // namespace

// The form's own window is registered under the form's name first, so rows whose parent is the
// form can find it.
BuiltForm::BuiltForm(const editor::FormDescription& form, HWND window, int firstId)
    : form_(form), firstId_(firstId) {
    windows_.emplace(form.name, window);
    for (const ControlDescription& row : form.controls) make(row);
}

void BuiltForm::make(const ControlDescription& row) {
    // A row's parent must come earlier in the description; otherwise at throws std::out_of_range.
    const HWND parent = windows_.at(row.parent);
    const int id = idOf(row.name);
    if (row.kind == ControlKind::TabSheet) {
        // Its page control made it, a sibling of the tabs.
        windows_.emplace(row.name, ::GetDlgItem(::GetParent(parent), id));
        return;
    }
    std::unique_ptr<Control> control = win32::make(form_, row, parent, id, firstId_);
    // Tab sheets enter windows_ only, so window() finds them while control<Kind> does not.
    windows_.emplace(row.name, control->hwnd());
    controls_.emplace(row.name, std::move(control));
}

int BuiltForm::idOf(std::string_view name) const {
    return firstId_ + static_cast<int>(form_.indexOf(name));
}

HWND BuiltForm::window(std::string_view name) const {
    const auto found = windows_.find(name);
    return found == windows_.end() ? nullptr : found->second;
}

void BuiltForm::layOut(UINT dpi) const {
    // Rows are visited in description order, parents first; tab sheets have no Control and are
    // skipped.
    for (const ControlDescription& row : form_.controls) {
        if (const auto control = controls_.find(row.name); control != controls_.end())
            control->second->place(placeOf(row), dpi);
    }
}

void BuiltForm::setFonts(HFONT font, HFONT bold) const {
    ::EnumChildWindows(window(form_.name), setFont, reinterpret_cast<LPARAM>(font));
    for (const ControlDescription& row : form_.controls) {
        if (row.bold)
            ::SendMessageW(window(row.name), WM_SETFONT, reinterpret_cast<WPARAM>(bold), FALSE);
    }
}

}  // namespace win32
