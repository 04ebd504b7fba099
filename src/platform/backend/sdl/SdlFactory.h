#pragma once
// Makers of the real backends (a window with its frame loop and input, and sound), for code
// that must not see the window system's own types.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/scene/Backend.h"

namespace platform {

struct SdlOptions {
  std::string title;
  // The application's id (its desktop entry's name): the window's class, by which the window
  // system finds the entry's icon and name. A class set in the environment wins.
  std::string applicationId;
  // The name the system shows for the program's sound and its screen-saver inhibition.
  std::string applicationName;
  // A PNG for the window's icon (none when empty; a warning when it cannot be read).
  std::filesystem::path iconFile;
  // The window's size before the player resizes it (in the window system's units).
  int width = 1280;
  int height = 720;
};

// A window with an OpenGL context; none (logged as an error) when no window can be opened.
std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options);
// Sound through the sound device, or the silent driver when there is none; none (logged as an
// error) when not even that opens.
std::unique_ptr<AudioBackend> MakeSdlAudioBackend();

}  // namespace platform
