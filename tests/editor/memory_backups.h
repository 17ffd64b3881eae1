// The "Backups" dialog's controls and the context menu's items in memory.
#pragma once

#include <string>
#include <vector>

#include "editor/dialog_controls.h"
#include "form_driver.h"
#include "memory_form.h"

namespace memoryform {

// Only remembers whether it is enabled, starting enabled; the driver checks this before raising
// OnClick.
class MenuItem final : public editor::TMenuItem {
  public:
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }

  private:
    bool enabled_ = true;
};

// close() only marks the dialog closed, and the driver reads that as the dialog being gone.
class Dialog final : public editor::TDialog {
  public:
    std::string caption() const override { return caption_; }
    void setCaption(const std::string& caption) override { caption_ = caption; }
    void close() override { closed = true; }
    bool closed = false;

  private:
    std::string caption_;
};

// Text and visibility are kept apart, so a hidden label still returns its text and readers must
// check visible() themselves.
class Label final : public editor::TLabel {
  public:
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }
    bool visible() const override { return visible_; }
    void setVisible(bool visible) override { visible_ = visible; }

  private:
    std::string text_;
    bool visible_ = true;
};

// selected() is -1 while no row is selected, and each setRows sets it back to -1.
class ReportList final : public editor::TReportList {
  public:
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    void setRows(const std::vector<std::vector<std::string>>& rows) override;
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    std::string text(int row, int column) const override;
    int selected() const override { return selected_; }
    // Raises no event; the driver raises OnChange after it, as a user's selection would.
    void setSelected(int row) override { selected_ = row; }
    bool visible() const override { return visible_; }
    void setVisible(bool visible) override { visible_ = visible; }

  private:
    std::vector<std::vector<std::string>> rows_;
    bool enabled_ = true;
    bool visible_ = true;
    int selected_ = -1;
};

}  // namespace memoryform

namespace tables {

// The in-memory Form1 that a driver from makeFormDriver() drives.
memoryform::Form& memoryFormOf(FormDriver& driver);

}  // namespace tables
