// Compiled as a source of a library that must not see a front end.
#include "qt/form1.h"
