/*
 * Builds headless engines on the built content and turns picture and sound bytes into plain
 * numbers a test can compare. A picture goes from ReadFile through LoadPicture into ShownSlot,
 * which works out an atlas cut and leaves the sampling to ShownCut; the resulting ColorImage can
 * be recoloured by Mapped and measured by MeanDifference or LumaSpread. ParseWav and
 * DecodeOggVorbis take bytes already in memory and both yield interleaved float samples. Loaders
 * and decoders report failure as nullopt, and the two sound decoders also fill in the error text.
 */
#include "ContentFiles.h"

#include <stb/stb_image.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/anim/AnimatorAsset.h"
#include "platform/device/DeviceInfo.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/LocalizationFileSystem.h"
#include "services/Localization/LocalizedComponentTypes.h"
#include "ui/UIReferencesHolder.h"
#include "ui/ViewComponents.h"

namespace contenttest {

// The fixed seed and the hand-driven clock keep runs repeatable. The settings are moved into the
// engine because they own the time source through a unique_ptr.
std::unique_ptr<platform::Engine> MakeContentEngine(const std::filesystem::path& dataDir) {
  platform::EngineSettings settings;
  settings.contentDir = ContentDir();
  settings.dataDir = dataDir;
  settings.seed = 12345;
  settings.inMemoryPreferences = true;
  settings.timeSource = std::make_unique<platform::ManualTimeSource>();
  return std::make_unique<platform::Engine>(std::move(settings));
}

std::unique_ptr<platform::Engine> MakeInterfaceEngine(const std::filesystem::path& dataDir) {
  // The override goes on DeviceInfo::Current(), not on the engine, and nothing here takes it back
  // afterwards.
  platform::DeviceInfo::Current().SetLanguageOverride("en");
  auto engine = MakeContentEngine(dataDir);
  platform::RegisterAnimationAssetTypes(engine->Content());
  platform::RegisterWidgetLayoutBuilder(engine->Content());
  Velonti::Mosaro::UI::RegisterViewComponents();
  Velonti::Mosaro::UI::RegisterUIAssetTypes(engine->Content());
  Localization::RegisterLocalizationAssetTypes(engine->Content());
  Localization::RegisterLocalizedComponents();
  return engine;
}

std::filesystem::path ContentDir() { return std::filesystem::path(MOSARO_BINARY_DIR) / "content"; }

// A file that cannot be opened gives an empty string, the same as an empty file; LoadPicture turns
// both into nullopt. Binary mode keeps line-ending translation from altering the bytes.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<Picture> LoadPicture(const std::filesystem::path& file) {
  const std::string bytes = ReadFile(file);
  if (bytes.empty()) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  // The final 4 asks stb for RGBA whatever the file holds, so the copy below can count four bytes
  // per pixel; `channels` only receives the file's own count. The buffer belongs to stb and is
  // freed once copied.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return std::nullopt;
  Picture picture;
  picture.width = w;
  picture.height = h;
  picture.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return picture;
}

ColorImage ShownCut(const Picture& texture, float offsetX, float offsetY, float scaleX, float scaleY, int size) {
  ColorImage image;
  image.size = size;
  image.pixels.resize(static_cast<size_t>(size) * static_cast<size_t>(size));
  // Four by four samples per shown pixel average the texture pixels under it.
  constexpr int kSamples = 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Rgb sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // The half-sample offset puts samples inside the pixel, not on its edges: at size 64 the
          // first one lies at u = 0.125 / 64.
          const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size);
          // Row 0 of the shown face is its top: v = 1.
          const float v = 1.0f - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size);
          float tu = u * scaleX + offsetX;
          float tv = v * scaleY + offsetY;
          // Subtracting the floor repeats the texture for negative coordinates too: -0.1 becomes
          // 0.9, where dropping the whole part would leave -0.1.
          tu -= std::floor(tu);
          tv -= std::floor(tv);
          const int px = std::clamp(static_cast<int>(tu * static_cast<float>(texture.width)), 0, texture.width - 1);
          // Texture v grows upwards while rows are stored top first, hence 1 - tv. A tv of exactly
          // 0 gives `height`, one past the last row, which the clamp pulls back.
          const int py = std::clamp(static_cast<int>((1.0f - tv) * static_cast<float>(texture.height)), 0, texture.height - 1);
          const uint8_t* p = texture.At(px, py);
          sum.r += p[0];
          sum.g += p[1];
          sum.b += p[2];
        }
      }
      // Averages the 16 samples and scales bytes to 0..1 in one factor. The mean is taken on the
      // encoded values, without linearising them.
      const float k = 1.0f / (255.0f * kSamples * kSamples);
      image.pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] = {sum.r * k, sum.g * k, sum.b * k};
    }
  }
  return image;
}

ColorImage ShownSlot(const Picture& atlas, int slot, int size) {
  // The tile style's atlas arithmetic, in single precision.
  const float scaleY = -0.14285715f;
  const float offsetX = static_cast<float>(slot % 8) * 0.125f;
  // Slot 9 is column 1, row 1: offsetX 0.125, offsetY about 0.7142. As scaleY is negative, the
  // shown top (v = 1) reads 0.5714 and the shown bottom 0.7142. In row 6 the offset falls just
  // below 0, and the wrap in ShownCut carries the cut to the atlas's top row.
  const float offsetY = std::floor(static_cast<float>(slot) * 0.125f) * scaleY + 0.8571f;
  return ShownCut(atlas, offsetX, offsetY, 0.125f, scaleY, size);
}

namespace {

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToEncoded(float c) {
  // The colour-blindness matrix can leave 0..1: pure blue gives a red of -0.228, which becomes 0
  // here.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

struct Lab {
  float l, a, b;
};

// Goes from sRGB through linear RGB to XYZ, divided by the D65 white point, so white comes out
// near l = 100, a = b = 0. Below 0.008856 a straight line replaces the cube root, whose slope
// grows without limit towards zero.
Lab ToLab(const Rgb& c) {
  const float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

}  // namespace

Rgb SimulateDeuteranopia(const Rgb& c) {
  // Machado, Oliveira and Fernandes (2009), deuteranopia at severity 1.0, on linear RGB.
  const float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  // Each row's weights add up to 1 within rounding, so greys pass through practically unchanged.
  return {ToEncoded(0.367322f * r + 0.860646f * g - 0.227968f * b), ToEncoded(0.280085f * r + 0.672501f * g + 0.047413f * b),
          ToEncoded(-0.011820f * r + 0.042940f * g + 0.968881f * b)};
}

// Weights the encoded values directly, unlike ToLab, which linearises first.
float Luma(const Rgb& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

float DeltaE(const Rgb& a, const Rgb& b) {
  const Lab x = ToLab(a), y = ToLab(b);
  return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

// Pixels are paired by index, so both images need the same size, with at least one pixel. The 3
// averages over the channels: black against white gives 1.
float MeanDifference(const ColorImage& a, const ColorImage& b) {
  double sum = 0.0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    sum += std::fabs(a.pixels[i].r - b.pixels[i].r) + std::fabs(a.pixels[i].g - b.pixels[i].g) + std::fabs(a.pixels[i].b - b.pixels[i].b);
  }
  return static_cast<float>(sum / (3.0 * static_cast<double>(a.pixels.size())));
}

ColorImage Mapped(const ColorImage& image, Rgb (*map)(const Rgb&)) {
  ColorImage out = image;
  for (Rgb& p : out.pixels) p = map(p);
  return out;
}

float LumaSpread(const ColorImage& image) {
  double sum = 0.0, squares = 0.0;
  for (const Rgb& p : image.pixels) {
    const double l = Luma(p);
    sum += l;
    squares += l * l;
  }
  const double n = static_cast<double>(image.pixels.size());
  // Mean of squares minus squared mean. Rounding can push this slightly below zero for a flat
  // image, so it is held at 0 before the root. Half black, half white gives sqrt(0.5 - 0.25) =
  // 0.5.
  return static_cast<float>(std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n))));
}

namespace {

struct OggMemory {
  const std::string* bytes;
  size_t at = 0;
};

// Follows fread's contract for vorbisfile: it returns whole items, not bytes, and 0 once the bytes
// run out, which the library takes as the end of the stream.
size_t OggRead(void* into, size_t size, size_t count, void* source) {
  auto* memory = static_cast<OggMemory*>(source);
  const size_t wanted = size * count;
  const size_t given = std::min(wanted, memory->bytes->size() - memory->at);
  std::copy_n(memory->bytes->data() + memory->at, given, static_cast<char*>(into));
  memory->at += given;
  return size == 0 ? 0 : given / size;
}

}  // namespace

std::optional<Wav> DecodeOggVorbis(const std::string& bytes, std::string& error) {
  OggMemory memory{&bytes};
  OggVorbis_File file;
  // Without a seek callback the stream is read strictly forwards; without a close callback the
  // bytes stay the caller's, and they must outlive the decoding.
  const ov_callbacks callbacks{OggRead, nullptr, nullptr, nullptr};
  if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
    error = "not an Ogg Vorbis stream";
    return std::nullopt;
  }
  const vorbis_info* info = ov_info(&file, -1);
  Wav wav;
  wav.channels = info ? info->channels : 0;
  wav.rate = info ? static_cast<int>(info->rate) : 0;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Returns the frames per channel, at most 4096 and often fewer, so only 0 means the end. The
    // samples come as one array per channel and are interleaved below.
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames < 0) {
      error = "a damaged packet";
      ov_clear(&file);
      return std::nullopt;
    }
    for (long i = 0; i < frames; ++i) {
      for (int c = 0; c < wav.channels; ++c) wav.samples.push_back(pcm[c][i]);
    }
  }
  ov_clear(&file);
  return wav;
}

std::optional<Wav> ParseWav(const std::string& bytes, std::string& error) {
  // Little-endian reads. The uint8_t casts stop bytes above 127 from being sign-extended; neither
  // lambda checks bounds, so the range must be tested before each use.
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8)); };
  auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
  // 44 bytes is the smallest usual layout: 12 for the RIFF header, 24 for a format chunk, 8 for
  // the data chunk's header.
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  // The RIFF size leaves out its own field and the tag before it, 8 bytes together.
  if (u32(4) + 8 != bytes.size()) {
    error = "RIFF size does not match the file";
    return std::nullopt;
  }
  Wav wav;
  size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = u32(at + 4);
    const size_t body = at + 8;
    if (body + size > bytes.size()) {
      error = "chunk '" + id + "' runs past the end";
      return std::nullopt;
    }
    if (id == "fmt ") {
      if (size < 16 || u16(body) != 1) {
        error = "not PCM";
        return std::nullopt;
      }
      wav.channels = static_cast<int>(u16(body + 2));
      wav.rate = static_cast<int>(u32(body + 4));
      wav.bits = static_cast<int>(u16(body + 14));
      const uint32_t byteRate = u32(body + 8);
      const uint32_t blockAlign = u16(body + 12);
      // The derived fields must agree with the basic ones: 16-bit stereo at 44100 needs a block
      // align of 4 and a byte rate of 176400.
      if (wav.bits != 16 || blockAlign != static_cast<uint32_t>(wav.channels * 2) || byteRate != static_cast<uint32_t>(wav.rate) * blockAlign) {
        error = "inconsistent 16-bit format fields";
        return std::nullopt;
      }
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat || size % static_cast<size_t>(wav.channels * 2) != 0) {
        error = "data before format, or a partial frame";
        return std::nullopt;
      }
      wav.samples.resize(size / 2);
      for (size_t i = 0; i < wav.samples.size(); ++i) {
        // The int16_t cast restores the sign; -32768 maps to -1 and 32767 to just under 1.
        wav.samples[i] = static_cast<float>(static_cast<int16_t>(u16(body + i * 2))) / 32768.0f;
      }
      return wav;
    }
    // Chunks start on even offsets, so an odd size has a pad byte it does not count: size 5
    // advances 6. Unknown chunks are skipped this way.
    at = body + size + (size & 1u);
  }
  error = "no data chunk";
  return std::nullopt;
}

}  // namespace contenttest
