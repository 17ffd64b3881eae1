// The question and notice boxes and the file manager of a window's behaviour,
// recorded instead of shown, for the drivers of the backups tables: the real
// ones would stop a test in a modal loop or start the desktop's file manager.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "backups_driver.h"
#include "editor/Unit1.h"

namespace tables {

struct RecordedBoxes {
    void install(editor::TForm1& form) {
        form.setMessageBox(
            [this](editor::MessageKind kind, const std::string& caption, const std::string& text) {
                if (kind == editor::MessageKind::Notice) {
                    notices.push_back({caption, text});
                    return true;
                }
                questions.push_back({caption, text});
                return std::exchange(answer, false);
            });
        form.setFolderShower([this](const std::string& folder, const std::string& selected) {
            folders.push_back({folder, selected});
        });
    }

    bool answer = false;  // the next question's, then "No" again
    std::vector<ShownError> questions, notices;
    std::vector<ShownFolder> folders;
};

}  // namespace tables
