#pragma once
// Short clock texts for the screens and tiles.
#include <string>

namespace Velonti::Mosaro {

// Seconds as "m:ss": whole minutes as a plain number, seconds with two digits, fractions of a
// second dropped. Negative or not-a-number values read as 0.
std::string FormatMinutesSeconds(float seconds);

}  // namespace Velonti::Mosaro
