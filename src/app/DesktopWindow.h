#pragma once
// The game's window as the desktop knows it: the application id its desktop entry, icons and
// metainfo are installed under (also the window's class), the icon picture in the content, and
// the title in the player's language.
#include <filesystem>
#include <string>

#include "platform/scene/Engine.h"
#ifdef MOSARO_HAS_SDL_BACKEND
#include "platform/backend/sdl/SdlFactory.h"
#endif

namespace Velonti::Mosaro::App {

// The reverse-DNS application id.
const char* ApplicationId();
// The picture the window shows as its icon, in the content folder.
std::filesystem::path WindowIconFile(const std::filesystem::path& contentDir);
// The window's title in the current language ("Window.Title").
std::string WindowTitle();
#ifdef MOSARO_HAS_SDL_BACKEND
// The game's window: its class, icon and name (the localized title follows once the string
// tables are read: KeepWindowTitle).
platform::SdlOptions GameWindowOptions(const std::filesystem::path& contentDir);
#endif
// Gives the window its title now and again whenever the player changes the language.
void KeepWindowTitle(platform::Engine& engine);

}  // namespace Velonti::Mosaro::App
