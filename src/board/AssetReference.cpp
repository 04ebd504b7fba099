/*
 * Resolves paths to resources on first use and keeps the result. The three classes follow one
 * pattern: SetPath drops the old target and marks the reference unresolved, the next Get loads it,
 * and Set bypasses loading. Get is const yet changes mutable members without a lock, so calls on
 * one reference must not overlap between threads.
 */
#include "board/AssetReference.h"

namespace Velonti::Mosaro {

const platform::ObjectTemplate* TemplateReference::Get() const {
  if (!resolved_) {
    // Marked before loading, so a path that gives null is not tried again until SetPath is called.
    resolved_ = true;
    if (!path_.empty()) template_ = platform::Resources::Current().LoadTemplate(path_);
  }
  return template_.Get();
}

// The path is left alone, so Path() may still name an earlier resource.
void TemplateReference::Set(const platform::ObjectTemplate* objectTemplate) {
  template_ = objectTemplate;
  resolved_ = true;
}

void TemplateReference::SetPath(std::string path) {
  path_ = std::move(path);
  template_.Reset();
  resolved_ = false;
}

std::shared_ptr<const platform::Texture> TextureReference::Get() const {
  if (!resolved_) {
    resolved_ = true;
    if (!path_.empty()) texture_ = platform::Resources::Current().LoadTexture(path_);
  }
  return texture_;
}

void TextureReference::Set(std::shared_ptr<const platform::Texture> texture) {
  texture_ = std::move(texture);
  resolved_ = true;
}

void TextureReference::SetPath(std::string path) {
  path_ = std::move(path);
  texture_.reset();
  resolved_ = false;
}

platform::AudioClipPtr ClipReference::Get() const {
  if (!resolved_) {
    resolved_ = true;
    if (!path_.empty()) clip_ = platform::Resources::Current().LoadAudioClip(path_);
  }
  return clip_;
}

void ClipReference::Set(platform::AudioClipPtr clip) {
  clip_ = std::move(clip);
  resolved_ = true;
}

void ClipReference::SetPath(std::string path) {
  path_ = std::move(path);
  clip_.reset();
  resolved_ = false;
}

}  // namespace Velonti::Mosaro
