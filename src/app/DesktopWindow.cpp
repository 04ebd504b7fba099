/*
 * Supplies the window's identity, icon path and title. GameWindowOptions starts with the fixed
 * name, and KeepWindowTitle later replaces it with the localized one and follows language changes.
 */
#include "app/DesktopWindow.h"

#include "services/Localization/LocalizationManager.h"

#ifndef MOSARO_APP_ID
#error "MOSARO_APP_ID names the application (set by the build)"
#endif

namespace Velonti::Mosaro::App {
namespace {

constexpr const char* kTitleKey = "Window.Title";
constexpr const char* kFallbackTitle = "Mosaro";

}  // namespace

const char* ApplicationId() { return MOSARO_APP_ID; }

std::filesystem::path WindowIconFile(const std::filesystem::path& contentDir) { return contentDir / "icons" / "app_128.png"; }

#ifdef MOSARO_HAS_SDL_BACKEND
platform::SdlOptions GameWindowOptions(const std::filesystem::path& contentDir) {
  platform::SdlOptions window;
  window.title = kFallbackTitle;
  window.applicationName = kFallbackTitle;
  window.applicationId = ApplicationId();
  window.iconFile = WindowIconFile(contentDir);
  return window;
}
#endif

std::string WindowTitle() {
  const Localization::LocalizationManager* localization = Localization::LocalizationManager::Instance();
  std::string title = localization ? localization->GetLocalizationValue(kTitleKey) : std::string();
  // No manager, or an empty text from it, gives the fixed name, so the title is not left blank.
  return title.empty() ? std::string(kFallbackTitle) : title;
}

void KeepWindowTitle(platform::Engine& engine) {
  Localization::LocalizationManager* localization = Localization::LocalizationManager::Instance();
  // Set before the null check, so the window gets the fallback title even without a manager; there
  // is then no language change to follow. The handler below looks the title up again and ignores
  // the language it is handed.
  engine.GetBackend().SetTitle(WindowTitle());
  if (!localization) return;
  // The manager lives as long as the engine's scenes, and the backend with the engine.
  localization->OnLanguageChanged.Subscribe(
      [&engine](const Localization::Language&) { engine.GetBackend().SetTitle(WindowTitle()); });
}

}  // namespace Velonti::Mosaro::App
