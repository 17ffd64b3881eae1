/*
 * Builds the rows' error messages from their arguments. The numeric ERangeError formats its number
 * and delegates to the text form, so both read alike.
 */
#include "rows/row_errors.h"

namespace rows {

EConvertError::EConvertError(const std::string& text)
    : Error("'" + text + "' ist kein gültiger Integerwert") {}

EStringListError::EStringListError(int index)
    : Error("Der Index der Liste überschreitet das Maximum (" + std::to_string(index) + ")") {}

// ERangeError("Level", 120, 1, 99) reads "Level: 120 is out of range (1 to 99)".
ERangeError::ERangeError(const std::string& row, long long number, long long low, long long high)
    : ERangeError(row, std::to_string(number), low, high) {}

ERangeError::ERangeError(const std::string& row, const std::string& number, long long low,
                         long long high)
    : Error(row + ": " + number + " is out of range (" + std::to_string(low) + " to " +
            std::to_string(high) + ")") {}

}  // namespace rows
