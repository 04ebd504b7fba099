/*
 * Turns picture files into GL textures and keeps one entry per Texture object. Get answers from
 * the cache or loads on the spot, while Preload decodes several missing pictures on threads and
 * then uploads them on the calling thread. Decoding is kept apart from uploading because only the
 * upload needs the GL context. Entries are keyed by address and carry the texture's alive token,
 * which tells a reused address from the texture it was made for. Textures with no usable picture
 * share one white texture.
 */
#include "platform/backend/sdl/GlTextures.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"

namespace platform::gl {
namespace {

// Expects tightly packed rows of four bytes per pixel. The active unit is left with no 2D texture
// bound, so callers must bind what they draw with afterwards.
GLuint Upload(const unsigned char* rgba, int width, int height, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
  } else {
    // Capping the levels at 0 makes the single level complete, even under the mipmapping filters
    // set in Samplers. This limit belongs to the texture; a sampler cannot set it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

// A texture's picture, top row last (as texture coordinates run), or why there is none. Safe to
// make on any thread: it logs nothing and touches no GL state.
struct DecodedPicture {
  std::vector<unsigned char> rgba;
  int width = 0;
  int height = 0;
  std::string problem;  // "cannot be read", or "is not a picture (...)"
};

DecodedPicture DecodePicture(const std::string& path) {
  DecodedPicture decoded;
  const auto bytes = ReadFile(path);
  // The decoder takes its length as an int, so larger files are turned away before the cast below.
  if (!bytes || bytes->empty() || bytes->size() > 0x7fffffffu) {
    decoded.problem = "cannot be read";
    return decoded;
  }
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for four channels whatever the file holds, which the row size below relies
  // on.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()),
                                          &width, &height, &channels, 4);
  if (!pixels || width <= 0 || height <= 0) {
    decoded.problem = std::string("is not a picture (") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
    if (pixels) stbi_image_free(pixels);
    return decoded;
  }
  // Pictures are stored top row first; texture coordinates start at the bottom-left corner.
  const size_t row = static_cast<size_t>(width) * 4;
  decoded.rgba.resize(row * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // With a height of 3, rows 0, 1 and 2 land in rows 2, 1 and 0.
    std::memcpy(decoded.rgba.data() + row * static_cast<size_t>(height - 1 - y), pixels + row * static_cast<size_t>(y), row);
  }
  stbi_image_free(pixels);
  decoded.width = width;
  decoded.height = height;
  return decoded;
}

// Logs on behalf of DecodePicture, which may have run on a helper thread. The white id it returns
// on failure is cached like any other, so the warning is not repeated at each draw.
GLuint UploadDecoded(const Texture& texture, const DecodedPicture& decoded, GLuint white) {
  if (!decoded.problem.empty()) {
    log::Warning("Texture '{}': '{}' {}; it is drawn white", texture.Name(), texture.Path(), decoded.problem);
    return white;
  }
  return Upload(decoded.rgba.data(), decoded.width, decoded.height, true);
}

}  // namespace

TextureCache::TextureCache() {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = Upload(white, 1, 1, false);
}

TextureCache::~TextureCache() {
  for (const auto& [texture, entry] : entries_) Release(entry);
  glDeleteTextures(1, &white_);
}

// Many entries can hold the white id, so deleting it through one would break the others; the
// destructor deletes it once, after the entries.
void TextureCache::Release(const Entry& entry) {
  if (entry.id != white_) glDeleteTextures(1, &entry.id);
}

GLuint TextureCache::Get(const Texture* texture) {
  if (!texture) return white_;
  auto it = entries_.find(texture);
  if (it != entries_.end()) {
    if (*it->second.alive) return it->second.id;
    // Another texture now lives at the address of one that is gone.
    Release(it->second);
    entries_.erase(it);
  }
  Entry entry{texture->AliveToken(), Load(*texture)};
  entries_.emplace(texture, entry);
  return entry.id;
}

GLuint TextureCache::Load(const Texture& texture) {
  if (texture.Path().empty()) return white_;
  return UploadDecoded(texture, DecodePicture(texture.Path()), white_);
}

// An entry whose token has gone false counts as missing, so Preload decodes the new texture at
// that address.
bool TextureCache::Has(const Texture* texture) const {
  const auto it = entries_.find(texture);
  return it != entries_.end() && *it->second.alive;
}

void TextureCache::Preload(const std::vector<const Texture*>& textures) {
  std::vector<const Texture*> missing;
  for (const Texture* texture : textures) {
    if (!texture || texture->Path().empty() || Has(texture)) continue;
    if (std::find(missing.begin(), missing.end(), texture) == missing.end()) missing.push_back(texture);
  }
  // A single new picture is read where it is drawn.
  if (missing.size() < 2) return;
  // Sized before the threads start, so the vector never moves and each picture is written to its
  // own slot.
  std::vector<DecodedPicture> decoded(missing.size());
  std::atomic<size_t> next{0};
  const auto work = [&] {
    // The atomic counter hands out each index once, so no lock is needed and a thread that
    // finishes early takes the next picture.
    for (size_t at = next++; at < missing.size(); at = next++) decoded[at] = DecodePicture(missing[at]->Path());
  };
  // The calling thread works too, hence the minus one: 5 pictures on 16 cores give 4 helpers. An
  // unknown core count, reported as 0, still gives one helper.
  const size_t helpers = std::min<size_t>(missing.size(), std::max(2u, std::min(8u, std::thread::hardware_concurrency()))) - 1;
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  // All decoding must be finished before the results are read; the uploads then stay on the
  // calling thread.
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < missing.size(); ++i) {
    const Texture& texture = *missing[i];
    // The old entry has to go first, because emplace leaves an existing key untouched.
    if (const auto it = entries_.find(&texture); it != entries_.end()) {
      // Another texture now lives at the address of one that is gone.
      Release(it->second);
      entries_.erase(it);
    }
    entries_.emplace(&texture, Entry{texture.AliveToken(), UploadDecoded(texture, decoded[i], white_)});
  }
}

void TextureCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!*it->second.alive) {
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// A bound sampler overrides the texture's own filtering and wrapping, so one texture can be used
// either way. At coordinate 1.25 repeat reads 0.25, while clamp reads the edge.
Samplers::Samplers() {
  glGenSamplers(1, &repeat);
  glSamplerParameteri(repeat, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(repeat, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(repeat, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(repeat, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glGenSamplers(1, &clamp);
  glSamplerParameteri(clamp, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(clamp, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(clamp, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(clamp, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Samplers::~Samplers() {
  glDeleteSamplers(1, &repeat);
  glDeleteSamplers(1, &clamp);
}

}  // namespace platform::gl
