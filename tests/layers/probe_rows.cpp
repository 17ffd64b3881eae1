// Compiled as a source of a library that must not see the rows.
#include "attribute_rows.h"
