/*
 * Floors the seconds and splits them by 60, so 125.9 gives "2:05".
 */
#include "core/TimeFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace Velonti::Mosaro {

std::string FormatMinutesSeconds(float seconds) {
  // Written as a negation so that NaN also becomes 0.
  if (!(seconds > 0.0f)) seconds = 0.0f;
  const double whole = std::floor(static_cast<double>(seconds));
  // The cap keeps infinity out of the integer cast.
  const auto total = whole < 1e12 ? static_cast<int64_t>(whole) : int64_t{999999999999};
  return fmt::format("{}:{:02}", total / 60, total % 60);
}

}  // namespace Velonti::Mosaro
