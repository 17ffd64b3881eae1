// What the backups tables do to a window and its "Backups" dialog and read
// back, in a user's terms. Beside the main window's steps (FormDriver), the
// context menu, the dialog and the boxes it asks and tells with. A front end's
// test program that runs these tables defines makeBackupsDriver().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "form_driver.h"

namespace tables {

enum class MenuItem { Backups, ShowBackupsFolder };
enum class DialogButton { Restore, ShowFolder, Close };

struct ShownFolder {
    std::string folder;
    std::string selected;  // "" for none

    bool operator==(const ShownFolder&) const = default;
};

class BackupsDriver {
  public:
    virtual ~BackupsDriver() = default;

    // The main window, shown and ready for input.
    virtual FormDriver& window() = 0;

    // The context menu's items, as the menu shows them.
    virtual bool enabled(MenuItem item) = 0;
    // Opens the context menu on the window and picks the item; a disabled one does nothing.
    virtual void choose(MenuItem item) = 0;

    // The next question box gets this answer ("Yes" true, "No" false).
    virtual void answerQuestion(bool yes) = 0;
    // The question boxes and the notices (an "OK" alone) since the last call.
    virtual std::vector<ShownError> takeQuestions() = 0;
    virtual std::vector<ShownError> takeNotices() = 0;
    // The folders shown in the file manager since the last call.
    virtual std::vector<ShownFolder> takeShownFolders() = 0;

    // Whether the "Backups" dialog is open, and what it shows.
    virtual bool dialogOpen() = 0;
    virtual std::string dialogCaption() = 0;
    // The list's rows, a text in each of its three columns.
    virtual std::vector<std::vector<std::string>> rows() = 0;
    // The text shown in the list's place; "" while the list shows.
    virtual std::string emptyText() = 0;
    // A click on a row of the list.
    virtual void selectRow(int row) = 0;
    virtual bool enabled(DialogButton button) = 0;
    // A click on a button of the dialog; a disabled one takes none.
    virtual void click(DialogButton button) = 0;
};

std::unique_ptr<BackupsDriver> makeBackupsDriver();

}  // namespace tables
