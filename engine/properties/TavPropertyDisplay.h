#pragma once
// Display set-ups that property tables on several floors share.

class TavProperty;

namespace propertydisplay {

// An angle kept in radians and shown in degrees with two decimals, stepping by one degree.
void showAsDegrees(TavProperty& property);

}  // namespace propertydisplay
