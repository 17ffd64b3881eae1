// The backups tables against Form1 and the "Backups" dialog in memory.
#include <stdexcept>
#include <utility>

#include "backups_driver.h"
#include "editor/backups_form.h"
#include "memory_backups.h"
#include "recorded_boxes.h"

namespace memoryform {

// New rows drop the selection, so an old index never points into them.
void ReportList::setRows(const std::vector<std::vector<std::string>>& rows) {
    rows_ = rows;
    selected_ = -1;
}

// A row out of range throws through at(); a column past the row's end reads as empty text.
std::string ReportList::text(int row, int column) const {
    const auto& texts = rows_.at(static_cast<std::size_t>(row));
    return static_cast<std::size_t>(column) < texts.size() ? texts[static_cast<std::size_t>(column)]
                                                           : std::string();
}

}  // namespace memoryform

namespace tables {

namespace {

// The dialog's controls and its behaviour, kept until the next dialog opens.
struct MemoryBackupsDialog {
    // The behaviour is built over the controls declared before it, which are therefore constructed
    // first.
    explicit MemoryBackupsDialog(editor::BackupsSession session)
        : behaviour(
              {BackupsForm, BackupList, EmptyLabel, RestoreButton, ShowFolderButton, CloseButton},
              std::move(session)) {}

    memoryform::Dialog BackupsForm;
    memoryform::ReportList BackupList;
    memoryform::Label EmptyLabel;
    memoryform::Button RestoreButton, ShowFolderButton, CloseButton;
    editor::TBackupsForm behaviour;
};

class MemoryBackupsDriver final : public BackupsDriver {
  public:
    // window_ must stay declared before form_, because form_ is taken from the driver that window_
    // holds.
    MemoryBackupsDriver() : window_(makeFormDriver()), form_(memoryFormOf(*window_)) {
        editor::TForm1& behaviour = form_.behaviour;
        behaviour.setContextMenu({Backups1_, ShowBackupsFolder1_});
        boxes_.install(behaviour);
        behaviour.setBackupsDialog([this](editor::BackupsSession session) {
            // The dialog is modal, so a second one while one is open is an error in the tables; a
            // closed one is replaced, destroying its controls and behaviour.
            if (dialogOpen())
                throw std::logic_error("a second Backups dialog over a modal one");
            dialog_ = std::make_unique<MemoryBackupsDialog>(std::move(session));
        });
    }

    FormDriver& window() override { return *window_; }

    bool enabled(MenuItem item) override { return itemOf(item).enabled(); }

    void choose(MenuItem item) override {
        // A disabled item takes no choice.
        if (itemOf(item).enabled())
            editor::raise(itemOf(item).OnClick);
    }

    // Every later question box gets this answer until it is set again.
    void answerQuestion(bool yes) override { boxes_.answer = yes; }
    // exchange returns what was recorded and leaves the list empty, so each take holds only the
    // boxes since the last take.
    std::vector<ShownError> takeQuestions() override { return std::exchange(boxes_.questions, {}); }
    std::vector<ShownError> takeNotices() override { return std::exchange(boxes_.notices, {}); }
    std::vector<ShownFolder> takeShownFolders() override {
        return std::exchange(boxes_.folders, {});
    }

    // A closed dialog counts as not open, though it stays in memory until the next one replaces
    // it.
    bool dialogOpen() override { return dialog_ && !dialog_->BackupsForm.closed; }
    std::string dialogCaption() override { return open().BackupsForm.caption(); }

    std::vector<std::vector<std::string>> rows() override {
        const memoryform::ReportList& list = open().BackupList;
        std::vector<std::vector<std::string>> rows;
        // A hidden list reads as no rows, whatever it still holds.
        if (!list.visible())
            return rows;
        for (int row = 0; row < list.rowCount(); ++row)
            rows.push_back({list.text(row, 0), list.text(row, 1), list.text(row, 2)});
        return rows;
    }

    std::string emptyText() override {
        const memoryform::Label& label = open().EmptyLabel;
        // A hidden label reads as empty text.
        return label.visible() ? label.text() : std::string();
    }

    void selectRow(int row) override {
        memoryform::ReportList& list = open().BackupList;
        // Selecting the row already selected raises no OnChange.
        if (row == list.selected())
            return;
        list.setSelected(row);
        editor::raise(list.OnChange, row);
    }

    bool enabled(DialogButton button) override { return buttonOf(button).enabled(); }

    void click(DialogButton button) override {
        if (buttonOf(button).enabled())
            editor::raise(buttonOf(button).OnClick);
    }

  private:
    MemoryBackupsDialog& open() {
        if (!dialogOpen())
            throw std::logic_error("the Backups dialog is not open");
        return *dialog_;
    }

    memoryform::MenuItem& itemOf(MenuItem item) {
        return item == MenuItem::Backups ? Backups1_ : ShowBackupsFolder1_;
    }

    // Any value other than Restore and ShowFolder means Close; each call first requires an open
    // dialog.
    memoryform::Button& buttonOf(DialogButton button) {
        MemoryBackupsDialog& dialog = open();
        switch (button) {
            case DialogButton::Restore:
                return dialog.RestoreButton;
            case DialogButton::ShowFolder:
                return dialog.ShowFolderButton;
            default:
                return dialog.CloseButton;
        }
    }

    std::unique_ptr<FormDriver> window_;
    memoryform::Form& form_;
    memoryform::MenuItem Backups1_, ShowBackupsFolder1_;
    std::unique_ptr<MemoryBackupsDialog> dialog_;
    RecordedBoxes boxes_;
};

}  // namespace

// Each driver builds its own window driver through makeFormDriver.
std::unique_ptr<BackupsDriver> makeBackupsDriver() {
    return std::make_unique<MemoryBackupsDriver>();
}

}  // namespace tables
