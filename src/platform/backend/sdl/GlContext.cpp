/*
 * Creates a hidden window with its own OpenGL context and tears both down again. CreateHidden
 * remembers what was current, and the destructor restores it, so that earlier window and context
 * must still exist then.
 */
#include "platform/backend/sdl/GlContext.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace platform {

std::unique_ptr<GlContext> GlContext::CreateHidden() {
  // SDL counts these calls, so each one needs its own SDL_QuitSubSystem, and video started
  // elsewhere keeps running.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Info("No display for drawing offscreen: {}", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<GlContext> made(new GlContext());
  // Has to be read before SDL_GL_CreateContext, which makes the new context current.
  made->previousWindow_ = SDL_GL_GetCurrentWindow();
  made->previousContext_ = SDL_GL_GetCurrentContext();
  // SDL applies these attributes to windows and contexts created afterwards, so they come before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  SDL_Window* window = SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    log::Info("No hidden window for drawing offscreen: {}", SDL_GetError());
    // The failure paths clean up by hand because the destructor does nothing while context_ is
    // null.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  made->window_ = window;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    log::Info("No OpenGL 3.3 core context for drawing offscreen: {}", SDL_GetError());
    SDL_DestroyWindow(window);
    made->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  made->context_ = context;
  made->MakeCurrent();
  return made;
}

GlContext::~GlContext() {
  if (!context_) return;
  // The context is released from the thread before it is deleted, then its window goes, and the
  // video subsystem last.
  if (previousContext_) {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(previousWindow_), previousContext_);
  } else {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
  }
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::MakeCurrent() { SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_); }

bool GlContext::AnyCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

void GlContext::ReleaseCurrent() {
  if (SDL_GL_GetCurrentContext()) SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

}  // namespace platform
