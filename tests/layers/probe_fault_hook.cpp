// The file layer's test seam, from a library that ships.
#include "fileio/fault_hook.h"
