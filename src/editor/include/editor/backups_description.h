// The "Backups" dialog and the main window's context menu as every front end
// builds them, in the form description's terms (form_description.h).
#pragma once

#include <string>
#include <vector>

#include "editor/form_description.h"

namespace editor {

// BackupsForm: the dialog whose controls TBackupsForm works on. Its caption
// here is the one it has before the behaviour names the file.
const FormDescription& backupsFormDescription();

struct MenuItemDescription {
    std::string name;  // the item's name in every front end and in tests
    std::string text;  // "..." when the item opens a dialog
};

// PopupMenu1, in order: where the player finds the backups (ContextMenu). On
// Windows the same items stand in the system menu too, above "Close".
const std::vector<MenuItemDescription>& contextMenuDescription();

}  // namespace editor
