// A page control: the system's tab control with one container window per page.
// The pages are the tab control's siblings, right behind it, so that the dialog
// manager's Tab goes from the tabs into the shown page; the tab control leaves
// the shown page's area unpainted.
#pragma once

#include <string>
#include <vector>

#include "editor/controls.h"
#include "win32/control.h"

namespace win32 {

class PageControl final : public editor::TPageControl, public Control {
  public:
    // One page per caption, page i with the id pageIds[i].
    PageControl(HWND parent, int id, const std::vector<std::string>& captions,
                const std::vector<int>& pageIds);
    int activePage() const override;
    void setActivePage(int page) override;
    LRESULT notify(const NMHDR& header) override;
    // The tab control's paint leaves the shown page's area out.
    LRESULT handleMessage(const Message& message) override;
    // Places the tabs, then every page in the tabs' display area.
    void place(const Place& place, UINT dpi) override;

    HWND page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The shown page's place in the tab control's client area.
    RECT pageArea() const;

  private:
    void showPage(int page);

    std::vector<HWND> pages_;
};

}  // namespace win32
