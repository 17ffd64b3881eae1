// What assistive technology is told of the numeric field: a spin box whose value
// is the field's text and whose number can be read and set, and a spin button
// that steps it up or down. Without this both would be plain client areas.
#pragma once

namespace qtui {

class SpinEdit;

// Installs the interfaces of SpinEdit, its text and SpinButton, once for the program.
void installSpinEditAccessibility();

// Tells assistive technology of the field's new value, after any change of its
// text that leaves a text.
void reportValueChange(SpinEdit& field);

}  // namespace qtui
