#pragma once
// Text: TTF fonts, a glyph atlas and text layout. Glyphs are drawn at a pixel size the first
// time a layout needs them, into one 8-bit coverage atlas per font that the renderer uploads
// when it is marked dirty. Text is UTF-8; every ill-formed byte sequence shows as U+FFFD.
//
// Layout coordinates are pixels with x to the right and y up, from the top-left corner of the
// text block: the first line's top is at y = 0, its baseline at y = -ascender, each further line
// one line height lower. Lines end at '\n' ("\r\n" counts once) and, when a width is given, at
// the last space that keeps the line within it (a word longer than the width is cut).
//
// Mixed text (several faces and sizes, as rich text has) is laid out as runs in one block: each
// line is as tall as its tallest run and its baseline sits below the highest ascender on it.
#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// UTF-8 to code points. Each maximal ill-formed subsequence (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate, a value above U+10FFFF) becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// 8-bit coverage pixels, Width() x Height(), row by row: row 0 is the first row uploaded (texture
// coordinate v = 0). Glyph quads carry texture coordinates for the pixels uploaded as they are.
class GlyphAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kFirstHeight = 256;
  static constexpr int kLargestHeight = 4096;

  GlyphAtlas();
  int Width() const { return kWidth; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Set when pixels changed since the renderer last uploaded them.
  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }
  // Changes whenever the atlas grows or starts over; texture coordinates taken under another
  // generation are stale.
  uint64_t Generation() const { return generation_; }
  // How often the atlas started over (glyph positions taken before then are gone).
  uint64_t Clears() const { return clears_; }

  // Copies a bitmap in (rows of `pitch` bytes) and returns its top-left pixel; none when even the
  // largest atlas has no room left.
  std::optional<glm::ivec2> Add(int width, int height, const uint8_t* rows, int pitch);
  // Forgets every glyph (a new generation).
  void Clear();

 private:
  std::vector<uint8_t> pixels_;
  int height_ = kFirstHeight;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  bool dirty_ = true;
  uint64_t generation_ = 1;
  uint64_t clears_ = 0;
};

struct GlyphQuad {
  char32_t codepoint = 0;
  int line = 0;
  // Bottom-left corner and size, in layout pixels.
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  // Atlas texture coordinates of the quad's bottom-left and top-right corners.
  glm::vec2 uvBottomLeft{0.0f};
  glm::vec2 uvTopRight{0.0f};
  // The run the glyph belongs to (its index in Font::LayoutRuns; 0 for Font::Layout).
  int source = 0;
};

// Where the characters of one run lie on one line: from the pen position of its first character
// to the end of its last one's advance (spaces inside the run included), in layout pixels.
struct TextSpan {
  int source = 0;
  int line = 0;
  float left = 0.0f;
  float right = 0.0f;
};

struct TextLine {
  float top = 0.0f;       // y of the line's top (0 for the first line)
  float baseline = 0.0f;  // y of its baseline
  float height = 0.0f;    // its line height
};

class Font;

// A piece of text set in one face at one pixel size.
struct TextRun {
  Font* font = nullptr;
  std::string_view text;  // UTF-8
  int pixelSize = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;  // visible glyphs only (no quads for spaces)
  std::vector<float> lineWidths;
  std::vector<TextLine> lines;
  std::vector<TextSpan> spans;   // in line order, and run order inside a line
  // The widest line and the height of all lines.
  glm::vec2 size{0.0f};
  // Of the (first run's) font's atlas when the layout was made.
  uint64_t atlasGeneration = 0;
};

class Font {
 public:
  // A TTF (or other outline font) file; none, logged as an error, when it cannot be read.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file);
  // Whether this build can read fonts at all.
  static bool Available();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return name_; }
  bool HasKerning() const;
  bool HasGlyph(char32_t codepoint) const;
  // Line spacing, and the heights above and below the baseline (descender negative).
  float LineHeight(int pixelSize);
  float Ascender(int pixelSize);
  float Descender(int pixelSize);

  // The size of the laid-out text (no glyphs are drawn for it).
  glm::vec2 Measure(std::string_view text, int pixelSize, float maxWidth = 0.0f);
  TextLayout Layout(std::string_view text, int pixelSize, float maxWidth = 0.0f);

  // Runs laid out one after the other as one text, wrapped at maxWidth as above. Kerning applies
  // between characters of the same font and size. lineSpacing scales the distance from one
  // line's top to the next (the block is then the spaced lines plus the last line's height).
  // Runs without a font or with a size <= 0 are left out.
  static TextLayout LayoutRuns(const std::vector<TextRun>& runs, float maxWidth = 0.0f, float lineSpacing = 1.0f);
  static glm::vec2 MeasureRuns(const std::vector<TextRun>& runs, float maxWidth = 0.0f, float lineSpacing = 1.0f);

  GlyphAtlas& Atlas() { return atlas_; }
  const GlyphAtlas& Atlas() const { return atlas_; }

 private:
  struct Face;
  struct Glyph {
    float advance = 0.0f;
    glm::ivec2 bearing{0};  // left side and top above the baseline
    glm::ivec2 size{0};
    bool drawn = false;     // in the atlas since its last clear, `clears`
    uint64_t clears = 0;
    glm::ivec2 atlasPosition{0};
  };

  explicit Font(std::unique_ptr<Face> face, std::string name);
  unsigned GlyphIndex(char32_t codepoint) const;
  Glyph& Metrics(unsigned index, int pixelSize);
  // Draws the glyph into the atlas if it is not there yet; false when there is no room.
  bool Draw(Glyph& glyph, unsigned index, int pixelSize);
  float Kerning(unsigned left, unsigned right, int pixelSize);
  struct DecodedRun {
    Font* font;
    std::u32string text;
    int pixelSize;
    int source;
  };
  static std::vector<DecodedRun> Decode(const std::vector<TextRun>& runs);
  static TextLayout Arrange(const std::vector<DecodedRun>& runs, float maxWidth, float lineSpacing, bool draw);
  // Arranges with drawing; again when an atlas started over part way.
  static TextLayout ArrangeDrawn(const std::vector<DecodedRun>& runs, float maxWidth, float lineSpacing);

  std::unique_ptr<Face> face_;
  std::string name_;
  GlyphAtlas atlas_;
  std::map<std::pair<int, unsigned>, Glyph> glyphs_;
};

}  // namespace platform
