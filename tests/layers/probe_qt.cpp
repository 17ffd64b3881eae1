// Compiled as a source of a library that must not see Qt.
#include <QString>

QString probe();
