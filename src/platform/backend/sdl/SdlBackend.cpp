/*
 * Owns the video system, window, OpenGL context and renderer, and runs both ends of a frame. The
 * constructor builds them in that order and the destructor takes them down in reverse, because the
 * renderer needs its context to the end. PollInput refreshes the sizes and handles events; Render
 * draws at the size kept in events_, swaps and hands over to Throttle. The swap mode found at the
 * start decides whether Throttle has to space the frames itself.
 */
#include "platform/backend/sdl/SdlBackend.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/backend/sdl/GlRenderer.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/Engine.h"
#include "platform/storage/AtomicFile.h"

namespace platform {
namespace {

// The graphics memory the driver tells of, in megabytes (0 when it tells nothing).
int ReportedGraphicsMemoryMB() {
  // The ATI query fills four integers, the NVX one a single integer; only the first is used. ATI
  // reports the memory free at the moment, not the card's whole memory.
  GLint kilobytes[4] = {0, 0, 0, 0};
  if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
    glGetIntegerv(0x9047 /* GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX */, kilobytes);
  } else if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
    glGetIntegerv(0x87FB /* VBO_FREE_MEMORY_ATI */, kilobytes);
  }
  // Clears what a refused query left behind, so that a later error check does not find it. Several
  // flags may be pending, hence the loop.
  while (glGetError() != GL_NO_ERROR) {
  }
  // Kilobytes to whole megabytes: 8388608 gives 8192, and anything under 1024 gives 0.
  return std::max(kilobytes[0], 0) / 1024;
}

}  // namespace

namespace {

constexpr const char* kFullscreenKey = "Fullscreen";
// Without a swap that waits for the display, frames are spaced at least this far apart.
constexpr double kShortestFrameSeconds = 1.0 / 60.0;

// Takes SDL's message at once, since later SDL calls, such as those of a cleanup, may replace it.
std::runtime_error SdlFailure(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

// The window system reads the class when the video system starts: X11 as the window's class,
// Wayland as its application id. One the player set in the environment stays.
void SetApplicationIdentity(const SdlOptions& options) {
  if (!options.applicationId.empty()) {
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.applicationId.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.applicationId.c_str(), 0);
  }
  if (!options.applicationName.empty()) SDL_SetHint(SDL_HINT_APP_NAME, options.applicationName.c_str());
}

// An icon is optional: each failure is logged and the window carries on without it.
void SetWindowIcon(SDL_Window* window, const std::filesystem::path& file) {
  if (file.empty()) return;
  const auto bytes = ReadFile(file);
  // The decoder takes the length as an int, so larger files are turned away before the cast.
  if (!bytes || bytes->empty() || bytes->size() > 0x7fffffffu) {
    log::Warning("The window's icon '{}' cannot be read", file.string());
    return;
  }
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which the row length of width * 4 below
  // relies on.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()),
                                          &width, &height, &channels, 4);
  if (!pixels || width <= 0 || height <= 0) {
    log::Warning("The window's icon '{}' is not a picture ({})", file.string(),
                 stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    if (pixels) stbi_image_free(pixels);
    return;
  }
  // The surface borrows the pixels instead of copying them, so they are freed only after it. The
  // format means the bytes R, G, B, A in memory order on any machine.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  } else {
    log::Warning("The window's icon could not be set: {}", SDL_GetError());
  }
  stbi_image_free(pixels);
}

}  // namespace

SdlBackend::SdlBackend(const SdlOptions& options) {
  SdlEventPump::SetTouchHints();
  SetApplicationIdentity(options);
  // Hints and window class are in place by now because they are read as the video system starts. A
  // failure here lies outside the try block, as there is nothing to undo yet.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlFailure("the video system did not start");
  try {
    // Without a display the window system falls back to drivers that show nothing; a game
    // nobody can see is no use unless someone asked for exactly that.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER set to "dummy" that driver is accepted; with the variable unset, the
    // same driver ends in the exception.
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
      // Stored as SDL's error so that SdlFailure appends it to its own text.
      SDL_SetError("there is no display (only the '%s' video driver started)", driver.c_str());
      throw SdlFailure("no window can be shown");
    }
    // The attributes must be set before the window is created, which already picks its pixel
    // format by them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window_) throw SdlFailure("no window");
    SetWindowIcon(window_, options.iconFile);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) throw SdlFailure("no OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(window_, context_);
    // An interval of -1 waits for the display but swaps a late frame at once. Drivers without it
    // return an error, and then plain waiting is tried, then none.
    if (SDL_GL_SetSwapInterval(-1) == 0) {
      swap_ = SwapMode::Adaptive;
    } else if (SDL_GL_SetSwapInterval(1) == 0) {
      swap_ = SwapMode::Synchronised;
    } else {
      SDL_GL_SetSwapInterval(0);
      swap_ = SwapMode::Immediate;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    events_.SetWindow(SDL_GetWindowID(window_));
    // A logic_error becomes the runtime_error that callers are promised; thrown from the inner
    // handler, it still passes through the outer one, which cleans up.
    try {
      renderer_ = std::make_unique<GlRenderer>();
      DeviceInfo::Current().SetGraphicsMemoryMB(ReportedGraphicsMemoryMB());
      // Addresses go to the system's own handler (no shell in between); DeviceInfo has
      // already refused anything that is not a web or store link.
      DeviceInfo::Current().SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    } catch (const std::logic_error& e) {
      // The context is not what the renderer needs: this machine cannot draw the game.
      throw std::runtime_error(std::string("the renderer cannot start: ") + e.what());
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so everything is undone
    // here. The checks cover a failure at any step.
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw;
  }
  // In the order of SwapMode, whose value is the index.
  const char* swapNames[] = {"adaptive", "synchronised", "off"};
  log::Info("Window opened on the '{}' video driver: OpenGL {}, {}; display sync {}", SDL_GetCurrentVideoDriver(),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)), swapNames[static_cast<int>(swap_)]);
}

SdlBackend::~SdlBackend() {
  // The opener calls SDL, so it is withdrawn before SDL shuts down.
  DeviceInfo::Current().SetUrlOpener(nullptr);
  // The renderer's OpenGL objects are deleted in the current context, which must therefore be this
  // one.
  if (context_) SDL_GL_MakeCurrent(window_, context_);
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // Other subsystems, such as sound, may still be running; SDL as a whole ends only when none is
  // left.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlBackend::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

// fullscreen_ changes only when SDL agrees, so it keeps telling the window's real state.
void SdlBackend::ApplyFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Warning("The full screen could not be {}: {}", fullscreen ? "entered" : "left", SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
}

void SdlBackend::SetFullscreen(Engine& engine, bool fullscreen) {
  ApplyFullscreen(fullscreen);
  // Saves the state reached, not the one asked for: a refused switch leaves the old choice stored.
  engine.Prefs().SetInt(kFullscreenKey, fullscreen_ ? 1 : 0);
  engine.Prefs().Save();
  UpdateSizes(engine);
}

void SdlBackend::UpdateSizes(Engine& engine) {
  glm::ivec2 window{0};
  glm::ivec2 drawable{0};
  SDL_GetWindowSize(window_, &window.x, &window.y);
  SDL_GL_GetDrawableSize(window_, &drawable.x, &drawable.y);
  events_.SetSizes(window, drawable);
  // Reads the size back from events_, so the input service and Render use the same one.
  engine.Input().SetScreenSize(events_.DrawableSize());
}

void SdlBackend::PollInput(Engine& engine) {
  if (!shown_) {
    shown_ = true;
    // Done before the window is shown, so it does not first appear at its windowed size. The
    // preferences come with the engine, which the constructor does not have. ApplyFullscreen is
    // enough, as the choice is already stored.
    if (engine.Prefs().GetInt(kFullscreenKey, 0) == 1) ApplyFullscreen(true);
    SDL_ShowWindow(window_);
  }
  // Comes before the events because mouse positions are scaled by these sizes.
  UpdateSizes(engine);
  events_.Pump(engine);
  if (events_.TakeFullscreenToggle()) SetFullscreen(engine, !fullscreen_);
}

void SdlBackend::Render(Engine& engine) {
  engine.Audio().Update();
  // Another context may have become current since the last frame.
  SDL_GL_MakeCurrent(window_, context_);
  const glm::ivec2 size = events_.DrawableSize();
  // The quality preset decides the multisampling and the shadows (it may change while the game runs).
  renderer_->SetSamples(engine.Quality().AntiAliasing());
  renderer_->SetShadows(engine.Quality().Current().shadows);
  renderer_->Render(engine, size.x, size.y);
  SDL_GL_SwapWindow(window_);
  Throttle();
}

void SdlBackend::Throttle() {
  const bool minimised = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  // A synchronised swap already paces the frames, but a minimised window may have nothing to wait
  // for, so it is spaced here too.
  if (swap_ == SwapMode::Immediate || minimised) {
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastFrameEnd_) / static_cast<double>(frequency);
    // Zero means no frame has ended yet, so there is nothing to measure from. After 10 ms of a
    // 16.67 ms frame, the remaining 6.67 is cut to a delay of 6 ms.
    if (lastFrameEnd_ != 0 && elapsed < kShortestFrameSeconds) {
      SDL_Delay(static_cast<Uint32>((kShortestFrameSeconds - elapsed) * 1000.0));
    }
  }
  // Taken after the wait and in every swap mode, so the next measurement starts from this frame's
  // real end.
  lastFrameEnd_ = SDL_GetPerformanceCounter();
}

}  // namespace platform
