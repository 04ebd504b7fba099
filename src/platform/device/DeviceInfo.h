#pragma once
// Facts about the device the game runs on: which platform it is and the language of its locale.
// One process-wide instance (Current()); the language may be forced by an override (the command
// line sets one), else it comes from the environment: LC_ALL, then LC_MESSAGES, then LANG, the
// first that is set and not empty. A locale "ru_RU.UTF-8" names the language "ru"; "C",
// "POSIX" and an empty text name none.
//
// Web and store addresses open in the system browser through the opener the backend sets;
// without one (headless) the addresses are only recorded:
//   DeviceInfo::Current().OpenURL("https://example.org/terms");
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DevicePlatform { Desktop, Android, IOS };

// What the quality recommendation looks at; 0 where the system does not tell.
struct MachineFigures {
  int systemMemoryMB = 0;
  int graphicsMemoryMB = 0;  // set by the real backend when the graphics driver reports it
  int processorCount = 0;
  int processorFrequencyMHz = 0;
  bool operator==(const MachineFigures&) const = default;
};

// This machine's memory, processor count and highest processor frequency, from the system.
MachineFigures ReadMachineFigures();

class DeviceInfo {
 public:
  // Reads one environment variable; none when it is not set.
  using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

  // Reads the process environment.
  DeviceInfo();
  explicit DeviceInfo(EnvironmentReader environment);

  // The process-wide device service.
  static DeviceInfo& Current();

  // The language code of the device locale in lower case ("ru", "pt"); empty when the locale
  // names none.
  std::string LanguageCode() const;
  // A language code that wins over the environment (an empty one is no language); nullopt goes
  // back to the environment.
  void SetLanguageOverride(std::optional<std::string> code);
  const std::optional<std::string>& LanguageOverride() const { return languageOverride_; }

  DevicePlatform Platform() const { return platform_; }
  bool IsAndroid() const { return platform_ == DevicePlatform::Android; }
  bool IsIOS() const { return platform_ == DevicePlatform::IOS; }
  // Tests and tools may pose as another platform.
  void SetPlatform(DevicePlatform platform) { platform_ = platform; }

  // Memory and processor figures: read from the system when first asked; tests may pose as
  // another machine, and the real backend adds the graphics memory.
  const MachineFigures& Figures() const;
  void SetFigures(const MachineFigures& figures) { figures_ = figures; }
  void SetGraphicsMemoryMB(int megabytes);

  // The local date the device takes as today, when one is forced (the command line's --today,
  // tests, replays); nullopt: the system clock's.
  struct LocalDay {
    int year = 1970;
    int month = 1;
    int day = 1;
    bool operator==(const LocalDay&) const = default;
  };
  void SetTodayOverride(std::optional<LocalDay> day) { todayOverride_ = day; }
  const std::optional<LocalDay>& TodayOverride() const { return todayOverride_; }
  // Today's local date: the forced one, else the system clock's.
  LocalDay Today() const;

  // Whether the device has network access (a desktop is taken to have it unless told).
  bool IsNetworkReachable() const { return networkReachable_; }
  void SetNetworkReachable(bool reachable) { networkReachable_ = reachable; }

  // Hands an address to the system: returns whether the opener took it.
  using UrlOpener = std::function<bool(const std::string& url)>;

  // Opens only http:, https: and store links (market:, itms-apps:, ms-windows-store:), and
  // file: addresses of files inside the openable folder; anything else is refused and logged.
  // Every address handed on is recorded (OpenedURLs).
  bool OpenURL(const std::string& url);
  // The folder whose files file: addresses may open (the game's content); none by default.
  void SetOpenableFolder(std::optional<std::filesystem::path> folder) { openableFolder_ = std::move(folder); }
  // A file: address ("file:///...") of an existing file inside the openable folder.
  bool IsOpenableFileURL(std::string_view url) const;
  // The file: address of a path (made absolute).
  static std::string FileURL(const std::filesystem::path& path);
  // Whether OpenURL would hand the address on: one of the schemes above (in any letter case),
  // an address after it, and no spaces or control characters anywhere.
  static bool IsOpenableURL(std::string_view url);
  // The backend's opener; an empty one only records.
  void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
  bool HasUrlOpener() const { return static_cast<bool>(urlOpener_); }
  // The addresses handed on since the start (or the last clear), in order.
  const std::vector<std::string>& OpenedURLs() const { return openedUrls_; }
  void ClearOpenedURLs() { openedUrls_.clear(); }

  // The language part of a locale name: "ru_RU.UTF-8" -> "ru", "de@euro" -> "de", "C" -> "".
  static std::string LanguageOfLocale(std::string_view locale);

 private:
  EnvironmentReader environment_;
  std::optional<std::string> languageOverride_;
  std::optional<LocalDay> todayOverride_;
  std::optional<std::filesystem::path> openableFolder_;
  DevicePlatform platform_ = DevicePlatform::Desktop;
  bool networkReachable_ = true;
  mutable std::optional<MachineFigures> figures_;
  UrlOpener urlOpener_;
  std::vector<std::string> openedUrls_;
};

}  // namespace platform
