// A header private to the file layer, from outside it.
#include "posix_call.h"
