/*
 * Builds the SDL window and sound backends, turning a std::runtime_error from either constructor
 * into a logged error and a null pointer, so callers must check the result; other exception types
 * pass through.
 */
#include "platform/backend/sdl/SdlFactory.h"

#include <stdexcept>

#include "platform/backend/sdl/SdlAudioBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/base/Log.h"

namespace platform {

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options) {
  try {
    return std::make_unique<SdlBackend>(options);
  } catch (const std::runtime_error& e) {
    log::Error("The window could not be opened: {}", e.what());
    return nullptr;
  }
}

std::unique_ptr<AudioBackend> MakeSdlAudioBackend() {
  try {
    return std::make_unique<SdlAudioBackend>();
  } catch (const std::runtime_error& e) {
    log::Error("Sound is off: {}", e.what());
    return nullptr;
  }
}

}  // namespace platform
