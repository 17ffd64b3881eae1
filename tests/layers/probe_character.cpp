// Compiled as a source of a library that must not see the character file.
#include "charfile/character_image.h"
