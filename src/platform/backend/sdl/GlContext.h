#pragma once
// An OpenGL 3.3 core context of its own, on a hidden window: for drawing offscreen (screenshots,
// tests, benchmarks) where no game window exists. Made current on creation; the context that
// was current before is made current again when it goes.
#include <memory>

namespace platform {

class GlContext {
 public:
  // None (logged) when there is no display or it offers no OpenGL 3.3 core context.
  static std::unique_ptr<GlContext> CreateHidden();
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void MakeCurrent();
  // Whether any OpenGL context is current on this thread.
  static bool AnyCurrent();
  // Leaves this thread without a current context.
  static void ReleaseCurrent();

 private:
  GlContext() = default;

  void* window_ = nullptr;
  void* context_ = nullptr;
  void* previousWindow_ = nullptr;
  void* previousContext_ = nullptr;
};

}  // namespace platform
