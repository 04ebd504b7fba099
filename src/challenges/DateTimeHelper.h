#pragma once
// Dates of the daily challenges. The player's days are local dates ("dd/MM/yyyy" in the
// preferences); the month data's days are UTC instants (milliseconds since 1970). Months and
// days of the data are taken in UTC and compared with the local month and day asked for.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Velonti::Mosaro {

using TimePoint = std::chrono::system_clock::time_point;

struct CalendarDay {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  bool operator==(const CalendarDay&) const = default;
};

class DateTimeHelper {
 public:
  // Now; on a day forced by the device service (--today), noon of that local day.
  static TimePoint Now();
  // Today's local date as "dd/MM/yyyy".
  static std::string GetCurrentDateString();
  // The local date of the instant as "dd/MM/yyyy".
  static std::string GetCurrentDateString(TimePoint date);
  // Local midnight of a text of exactly the pattern "dd/MM/yyyy" naming a real date.
  static std::optional<TimePoint> ParseDate(std::string_view text);
  // The time of day `seconds` after midnight formatted with a pattern of "HH", "H", "mm", "m",
  // "ss", "s" and literal characters ("mm:ss" gives "02:05" for 125 s). Negative or
  // non-finite seconds read as 0.
  static std::string GetFormatedTimeFromSeconds(float seconds, std::string_view pattern);

  // The instant of a local date and time (hours, minutes, seconds of that day).
  static TimePoint LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static CalendarDay LocalDay(TimePoint instant);
  static CalendarDay UtcDay(TimePoint instant);
  // Milliseconds since 1970 of 00:00 UTC of a day.
  static int64_t UtcMidnightMilliseconds(int year, int month, int day);
  static int DaysInMonth(int year, int month);
  // "2021-03-05T14:30:00" in local time, and back (nullopt for any other text).
  static std::string FormatLocalDateTime(TimePoint instant);
  static std::optional<TimePoint> ParseLocalDateTime(std::string_view text);
};

}  // namespace Velonti::Mosaro
