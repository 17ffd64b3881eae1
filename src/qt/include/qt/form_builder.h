// A form's controls made from its description (editor/form_description.h) in
// Qt, one small factory per kind: what every window of the program builds
// itself from.
#pragma once

#include <QHash>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "editor/form_description.h"

namespace qtui {

// Makes every control of `form` inside `window`, each named as in the
// description, placed at the window's scale and in its starting state; returns
// them by name, the window's own too.
QHash<QString, QWidget*> buildControls(const editor::FormDescription& form, QWidget* window);

// Tab goes through `names` in order (a form's focus order), one after another.
void setFocusOrder(const std::vector<std::string>& names, const QHash<QString, QWidget*>& made);

}  // namespace qtui
