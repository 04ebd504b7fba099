#pragma once
// The preference keys of the daily challenges (values in the platform's preferences store). The
// login streak's keys ("marathonLastLogInDay", "logedInDaysRow") belong to SocialPlatformsManager.
namespace Velonti::Mosaro::DailyPreferences {

inline constexpr const char* FirstDailyPlayed = "FirstDailyPlayed";        // int: present once a daily challenge was started
inline constexpr const char* FirstDailyWin = "FirstDailyWin";              // int: present once a daily challenge was won
inline constexpr const char* LastPlayedDay = "daily_last_played_day";      // string "dd/MM/yyyy": last finished daily game
inline constexpr const char* DaysInARow = "daily_days_in_a_row";           // int: days in a row with a finished daily game
inline constexpr const char* MarathonCompleted = "marathonDCCompleted";    // int: won since the login streak restarted
inline constexpr const char* PlayedChallenges = "playedChallenges";        // int: daily challenges started
inline constexpr const char* ChallengedDay = "challangedDay";              // int: local day of the year of the last start

}  // namespace Velonti::Mosaro::DailyPreferences
