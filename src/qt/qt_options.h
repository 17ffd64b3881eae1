// The options Qt's application object takes for itself on this platform, so
// that the editor's own command line lets them through to it.
#pragma once

class QCommandLineParser;

namespace qtui {

// Adds Qt's options to `parser`; `listed` shows them in its help text
// (--help-all), else they are accepted but not listed (--help).
void addQtOptions(QCommandLineParser& parser, bool listed);

}  // namespace qtui
