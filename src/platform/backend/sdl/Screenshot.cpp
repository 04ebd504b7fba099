/*
 * Draws a scene offscreen, reads the pixels back and stores them as a PNG. The overload without a
 * renderer sees to a context, builds a short-lived renderer and passes it to the other overload,
 * which draws and gives the pixels to WritePng. Sizes out of range throw, while a runtime error in
 * drawing is logged and returned as false.
 */
#include "platform/backend/sdl/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cstring>
#include <stdexcept>

#include "platform/backend/sdl/GlContext.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"

namespace platform {
namespace {

constexpr int kScreenshotSamples = 4;
// At this limit a picture takes 16384 * 16384 * 4 bytes, 1 GiB, which still fits the int sizes the
// encoder works with.
constexpr int kMaxSide = 16384;

void CheckSize(int w, int h) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    throw std::invalid_argument("A screenshot of " + std::to_string(w) + "x" + std::to_string(h) +
                                " cannot be made (1 to " + std::to_string(kMaxSide) + " pixels a side)");
  }
}

// The encoder's output callback: `context` is the string given beside it, and each piece handed
// over is added to its end.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgbaBottomUp) {
  CheckSize(w, h);
  const size_t row = static_cast<size_t>(w) * 4;
  // Rows must be packed without padding: 2x2 pixels are exactly 16 bytes.
  if (rgbaBottomUp.size() != row * static_cast<size_t>(h)) {
    throw std::invalid_argument("WritePng: " + std::to_string(rgbaBottomUp.size()) + " bytes are not " + std::to_string(w) +
                                "x" + std::to_string(h) + " RGBA pixels");
  }
  std::vector<uint8_t> topDown(rgbaBottomUp.size());
  for (int y = 0; y < h; ++y) {
    std::memcpy(topDown.data() + row * static_cast<size_t>(h - 1 - y), rgbaBottomUp.data() + row * static_cast<size_t>(y), row);
  }
  std::string png;
  if (!stbi_write_png_to_func(Append, &png, w, h, 4, topDown.data(), static_cast<int>(row))) {
    log::Error("Screenshot '{}' could not be encoded", path);
    return false;
  }
  if (!WriteFileAtomically(path, png)) return false;
  log::Info("Screenshot written to '{}' ({}x{})", path, w, h);
  return true;
}

bool RenderScreenshot(GlRenderer& renderer, Engine& engine, int w, int h, const std::string& path) {
  CheckSize(w, h);
  // Only runtime errors become false; a std::invalid_argument is a logic error and passes on to
  // the caller.
  try {
    renderer.RenderOffscreen(engine, w, h);
  } catch (const std::runtime_error& e) {
    log::Error("Screenshot '{}' cannot be made: {}", path, e.what());
    return false;
  }
  return WritePng(path, w, h, renderer.ReadPixels(w, h));
}

bool RenderScreenshot(Engine& engine, int w, int h, const std::string& path) {
  // Checked before a context is made, so a bad size throws without a hidden window being opened.
  CheckSize(w, h);
  std::unique_ptr<GlContext> own;
  if (!GlContext::AnyCurrent()) {
    own = GlContext::CreateHidden();
    if (!own) {
      log::Error("Screenshot '{}' cannot be made: no OpenGL context", path);
      return false;
    }
  }
  // The inner block ends the renderer's life while the context it draws in, perhaps `own`, still
  // exists.
  bool written = false;
  {
    GlRenderer renderer;
    renderer.SetSamples(kScreenshotSamples);
    // The picture shows the game as the quality in use draws it.
    renderer.SetShadows(engine.Quality().Current().shadows);
    written = RenderScreenshot(renderer, engine, w, h, path);
  }
  return written;
}

}  // namespace platform
