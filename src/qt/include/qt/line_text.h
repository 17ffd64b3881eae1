// The text of a one-line edit as assistive technology reads and edits it.
#pragma once

class QLineEdit;

namespace qtui {

// Gives `edit` this program's text interface for assistive technology in place
// of the toolkit's: edits as typing and pasting make them, the text read whole.
// Before the interface is first asked for.
void useLineTextInterface(QLineEdit* edit);

}  // namespace qtui
