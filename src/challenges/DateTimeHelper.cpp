/*
 * Converts between instants, calendar days and the two local text forms, "dd/MM/yyyy" and
 * "yyyy-MM-ddTHH:mm:ss". Local conversions go through the C library's time zone rules in LocalTm
 * and LocalTime, while the UTC ones use chrono's calendar and ignore the device's zone. Both
 * parsers check the shape, the digits and the ranges before they convert, and answer nullopt
 * instead of throwing.
 */
#include "challenges/DateTimeHelper.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/device/DeviceInfo.h"

namespace Velonti::Mosaro {

namespace {
// Uses localtime_r, which fills the caller's own tm, rather than localtime, whose shared result
// another call may overwrite.
std::tm LocalTm(TimePoint instant) {
  const std::time_t t = std::chrono::system_clock::to_time_t(instant);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// An empty text is refused too, so std::stoi gets at least one digit and no sign or space.
bool IsDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}
}  // namespace

TimePoint DateTimeHelper::Now() {
  if (const auto& today = platform::DeviceInfo::Current().TodayOverride()) {
    // Noon lies well inside the day, so small clock shifts such as a daylight saving change do not
    // move the forced date to a neighbouring one.
    return LocalTime(today->year, today->month, today->day, 12);
  }
  return std::chrono::system_clock::now();
}

std::string DateTimeHelper::GetCurrentDateString() { return GetCurrentDateString(Now()); }

std::string DateTimeHelper::GetCurrentDateString(TimePoint date) {
  const CalendarDay d = LocalDay(date);
  return fmt::format("{:02}/{:02}/{:04}", d.day, d.month, d.year);
}

std::optional<TimePoint> DateTimeHelper::ParseDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  const std::string_view dd = text.substr(0, 2), mm = text.substr(3, 2), yyyy = text.substr(6, 4);
  if (!IsDigits(dd) || !IsDigits(mm) || !IsDigits(yyyy)) return std::nullopt;
  const int day = std::stoi(std::string(dd)), month = std::stoi(std::string(mm)), year = std::stoi(std::string(yyyy));
  // The month is tested before DaysInMonth is called, since that needs a month from 1 to 12.
  // "29/02/2023" fails here because that February has 28 days.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  return LocalTime(year, month, day);
}

std::string DateTimeHelper::GetFormatedTimeFromSeconds(float seconds, std::string_view pattern) {
  // The cap at 1e9 comes before the cast, as converting a float too large for long is undefined.
  long total = (std::isfinite(seconds) && seconds > 0.0f) ? static_cast<long>(std::fmin(seconds, 1e9f)) : 0;
  // Whole days are dropped: 90000 s leaves 3600 and "HH:mm" gives "01:00".
  total %= 86400;
  const long h = total / 3600, m = (total / 60) % 60, s = total % 60;
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    // A doubled letter is taken as one padded field. With 3725 s, "H:mm" gives "1:02", and "sss"
    // reads as "ss" then "s", giving "055".
    const bool twice = i + 1 < pattern.size() && pattern[i + 1] == c;
    long value = -1;
    if (c == 'H') value = h;
    if (c == 'm') value = m;
    if (c == 's') value = s;
    // Still -1 when the character is no field letter, so it is copied as it stands.
    if (value < 0) {
      out += c;
      ++i;
      continue;
    }
    out += twice ? fmt::format("{:02}", value) : fmt::format("{}", value);
    i += twice ? 2 : 1;
  }
  return out;
}

TimePoint DateTimeHelper::LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value makes mktime work out whether daylight saving applies on that date; 0 would
  // shift summer times by an hour in zones that have it.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

CalendarDay DateTimeHelper::LocalDay(TimePoint instant) {
  const std::tm tm = LocalTm(instant);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

CalendarDay DateTimeHelper::UtcDay(TimePoint instant) {
  // floor rounds towards the past, so an instant before 1970 falls on its own day; a plain
  // duration_cast would round it up to the next one.
  const auto days = std::chrono::floor<std::chrono::days>(instant);
  const std::chrono::year_month_day ymd{days};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int64_t DateTimeHelper::UtcMidnightMilliseconds(int year, int month, int day) {
  const std::chrono::sys_days days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                   std::chrono::day{static_cast<unsigned>(day)}};
  return std::chrono::duration_cast<std::chrono::milliseconds>(days.time_since_epoch()).count();
}

int DateTimeHelper::DaysInMonth(int year, int month) {
  const std::chrono::year_month_day_last last{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                              std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

std::string DateTimeHelper::FormatLocalDateTime(TimePoint instant) {
  const std::tm tm = LocalTm(instant);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min, tm.tm_sec);
}

std::optional<TimePoint> DateTimeHelper::ParseLocalDateTime(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  // A part with anything but digits gives -1, which the range test below refuses, so every field
  // goes through one check.
  const auto number = [&](size_t at, size_t length) -> int {
    const std::string_view part = text.substr(at, length);
    return IsDigits(part) ? std::stoi(std::string(part)) : -1;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  // Before 2200, as the day records: the clock counts nanoseconds and ends in 2262.
  if (year < 1970 || year >= 2200 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 60) {
    return std::nullopt;
  }
  return LocalTime(year, month, day, hour, minute, second);
}

}  // namespace Velonti::Mosaro
