// Compiled as a source of a library that must not see the rows.
#include "rows/attribute_rows.h"
