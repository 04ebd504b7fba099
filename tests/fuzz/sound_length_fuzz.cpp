// Sound files (content/…/sounds): the length the content service reads from a WAV or an Ogg
// Vorbis file without decoding it.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/content/MediaInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzzsupport::Text(data, size);
  for (const auto length : {platform::WavLength(bytes), platform::OggVorbisLength(bytes), platform::SoundLength(bytes)}) {
    // A length is a number of seconds a clip can have.
    if (length && !(std::isfinite(*length) && *length >= 0.0f)) std::abort();
  }
  return 0;
}
