#pragma once
// Screenshots: the current scene drawn offscreen and written as a PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"

namespace platform {

class GlRenderer;

// Writes RGBA pixels given bottom row first (as read back from OpenGL) as a PNG, top row first.
// Throws std::invalid_argument when the pixels do not fill w × h; a file that cannot be written
// is logged and leaves false (the old file, if any, stays as it was).
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgbaBottomUp);

// Draws the current scene at w × h (4 samples) and writes it to path. Draws in the current
// OpenGL context when there is one, else on a hidden window of its own; false (logged) when no
// context can be had or the file cannot be written.
bool RenderScreenshot(Engine& engine, int w, int h, const std::string& path);
// The same with a renderer of the current context, at its own sample count.
bool RenderScreenshot(GlRenderer& renderer, Engine& engine, int w, int h, const std::string& path);

}  // namespace platform
