/*
 * Defines the credit text and the thirteen lines of the info list that the header declares.
 */
#include "editor/info_texts.h"

namespace editor {

const char* const kCreditText = "The Duskmarrow project";

// The thirteen initializers fill the array exactly; the empty strings are blank lines between
// paragraphs, while an entry left out would be a null pointer rather than an empty line.
const std::array<const char*, 13> kInfoLines = {
    "Duskmarrow - Savegame Editor v1.5(beta)",
    "Copyright (C) 2026 the Duskmarrow editor project",
    "",
    "The Authors of this program is by no means ",
    "responsible for any loss of data incurred by ",
    "the use of this product or any infringement of",
    "copyright or licensing laws that using this ",
    "product may break.",
    "",
    "Send me mail for any bugs you find or",
    "for suggestions in how it can be improved.",
    "",
    "See \"Reporting problems\" in the README.",
};

}  // namespace editor
