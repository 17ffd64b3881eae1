// Another library's header by its bare name: includes say where a header lives.
#include "character_image.h"
