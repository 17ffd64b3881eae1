// A header private to the character file, from outside it.
#include "region_codec.h"
