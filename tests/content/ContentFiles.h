#pragma once
// Reading the generated content back: the built content folder, PNG pictures, WAV clips, colour
// arithmetic for the colour-blind checks, and how the game's atlas cut shows a face slot.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"

namespace contenttest {

std::filesystem::path ContentDir();
std::string ReadFile(const std::filesystem::path& file);
// A headless engine on the built content, a manual clock, seed 12345 and in-memory preferences.
std::unique_ptr<platform::Engine> MakeContentEngine(const std::filesystem::path& dataDir);
// The same, in English, with everything the game's layouts are built of registered (animations,
// widget layouts, the game's components, localized texts).
std::unique_ptr<platform::Engine> MakeInterfaceEngine(const std::filesystem::path& dataDir);

struct Rgb {
  float r = 0.0f, g = 0.0f, b = 0.0f;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // top row first

  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};
std::optional<Picture> LoadPicture(const std::filesystem::path& file);

// An image of colours in 0..1 (sRGB values).
struct ColorImage {
  int size = 0;
  std::vector<Rgb> pixels;
};

// The face a tile shows for an atlas slot, as the game cuts it: the texture scale and offset of
// the tile style on coordinates that start at the picture's bottom-left corner and repeat,
// sampled at `size` pixels with area averaging.
ColorImage ShownSlot(const Picture& atlas, int slot, int size);
// The same for an explicit cut (offset and scale in texture units).
ColorImage ShownCut(const Picture& texture, float offsetX, float offsetY, float scaleX, float scaleY, int size);

Rgb SimulateDeuteranopia(const Rgb& color);
float Luma(const Rgb& color);
// CIE L*a*b* distance of two sRGB colours.
float DeltaE(const Rgb& a, const Rgb& b);
// Mean absolute difference of two images, per channel, in 0..1.
float MeanDifference(const ColorImage& a, const ColorImage& b);
ColorImage Mapped(const ColorImage& image, Rgb (*map)(const Rgb&));
// Standard deviation of the luma over an image.
float LumaSpread(const ColorImage& image);

struct Wav {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<float> samples;  // interleaved, -1..1
  double Seconds() const { return channels == 0 || rate == 0 ? 0.0 : static_cast<double>(samples.size()) / channels / rate; }
};
// Parses a PCM WAV file; the error says what is wrong when it does not parse.
std::optional<Wav> ParseWav(const std::string& bytes, std::string& error);
// Decodes an Ogg Vorbis file (bits: 0); the error says what is wrong when it does not decode.
std::optional<Wav> DecodeOggVorbis(const std::string& bytes, std::string& error);

}  // namespace contenttest
