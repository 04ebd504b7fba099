/*
 * Reads outline fonts, draws their glyphs into an atlas and lays out text made of runs in
 * different fonts and sizes. Text is decoded to code points, broken into lines using cached glyph
 * metrics, then turned into quads that point into the atlases. Measuring follows the same path but
 * draws nothing, so it leaves the atlases alone. A full atlas is wiped and refilled; its clear
 * counter tells cached glyphs that their place is gone and tells a layout to run again. Without
 * the font library, stand-alone definitions keep the interface but load no font.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Log.h"

#if __has_include(<ft2build.h>)
#include <ft2build.h>
#include FT_FREETYPE_H
#define MOSARO_HAS_FREETYPE 1
#endif

namespace platform {
namespace {
// One free texel to the right of each glyph and below each shelf keeps neighbours from touching.
constexpr int kPadding = 1;
constexpr int kTabSpaces = 4;
}  // namespace

// Yields one code point per valid sequence and a replacement character for each malformed piece,
// so bad input never stops the decoding.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t lead = byte(i);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int following = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    char32_t codepoint = 0;
    // The lead byte gives the count of following bytes and the top bits: C3 A9 starts with 3 and
    // becomes (3 << 6) | 0x29 = 0xE9. C0 and C1 are left out because they could only begin
    // overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
      following = 1;
      codepoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      following = 2;
      codepoint = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      following = 3;
      codepoint = lead & 0x07;
      if (lead == 0xF0) low = 0x90;   // no overlong forms
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    size_t next = i + 1;
    bool complete = true;
    for (int k = 0; k < following; ++k) {
      // A byte that does not fit is not consumed, so it is read again as a lead byte. E2 82 41
      // gives one replacement character and then 'A'.
      if (next >= text.size() || byte(next) < low || byte(next) > high) {
        complete = false;
        break;
      }
      codepoint = (codepoint << 6) | (byte(next) & 0x3F);
      ++next;
      // The narrowed range applies to the first following byte only; later ones may be any
      // continuation byte.
      low = 0x80;
      high = 0xBF;
    }
    out.push_back(complete ? codepoint : kReplacementCharacter);
    i = next;
  }
  return out;
}

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kWidth) * kFirstHeight, 0) {}

// Forgets all glyphs but keeps the grown height. Positions handed out earlier are invalid from
// here on, which holders notice by comparing Clears().
void GlyphAtlas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  dirty_ = true;
  ++generation_;
  ++clears_;
}

// Packs glyphs left to right on shelves, each as tall as its tallest glyph. Returns the top-left
// texel, or nothing when the size is unusable or no room is left even at the largest height.
std::optional<glm::ivec2> GlyphAtlas::Add(int width, int height, const uint8_t* rows, int pitch) {
  if (width <= 0 || height <= 0 || width > kWidth || height > kLargestHeight) return std::nullopt;
  if (shelfX_ + width > kWidth) {
    // The next shelf starts below the tallest glyph of this one: a shelf at row 0 with a height of
    // 12 is followed by one at row 13.
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height > height_) {
    // The height doubles in a local first, so the atlas is resized only once the glyph is known to
    // fit.
    int grown = height_;
    while (shelfY_ + height > grown && grown < kLargestHeight) grown *= 2;
    if (shelfY_ + height > grown) return std::nullopt;
    height_ = grown;
    // The width is fixed, so added rows leave the old glyphs where they were. Their texture
    // coordinates do change, being divided by the height, hence the new generation without a new
    // clear.
    pixels_.resize(static_cast<size_t>(kWidth) * static_cast<size_t>(height_), 0);
    ++generation_;
  }
  const glm::ivec2 at{shelfX_, shelfY_};
  for (int row = 0; row < height; ++row) {
    // The pitch is the distance between source rows and may exceed the width, so each row is
    // copied on its own and without its padding.
    const uint8_t* source = rows + static_cast<ptrdiff_t>(row) * pitch;
    std::memcpy(&pixels_[static_cast<size_t>(at.y + row) * kWidth + static_cast<size_t>(at.x)], source,
                static_cast<size_t>(width));
  }
  shelfX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height);
  dirty_ = true;
  return at;
}

#ifdef MOSARO_HAS_FREETYPE

// Owns the library and the face together with the pixel size now set on the face. That size is
// shared by every call on the font, so metrics, kerning and drawing must set theirs first.
struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int pixelSize = 0;

  ~Face() {
    // The face belongs to the library and has to be released before it. Either may be null after a
    // failed load.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  void SetSize(int size) {
    if (size == pixelSize) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    pixelSize = size;
  }
  // Loads and draws a glyph into the face's glyph slot.
  bool Render(unsigned index, int size) {
    SetSize(size);
    // Only 8-bit grey bitmaps are accepted, because the atlas copies one byte per texel. The
    // result stays in the glyph slot only until the next glyph is loaded.
    return FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0 && face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
  }
};

bool Font::Available() { return true; }

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  // Owned from the start, so each early return below releases whatever was already opened.
  auto face = std::make_unique<Face>();
  if (FT_Init_FreeType(&face->library) != 0) {
    log::Error("Font '{}' cannot be read: the font library did not start", file.string());
    return nullptr;
  }
  if (FT_Error error = FT_New_Face(face->library, file.c_str(), 0, &face->face); error != 0) {
    log::Error("Font '{}' cannot be read ({})", file.string(),
               error == FT_Err_Cannot_Open_Resource ? "no such file" : "not a font");
    return nullptr;
  }
  // Fonts with fixed bitmap sizes are refused, since callers may ask for any pixel size.
  if (!FT_IS_SCALABLE(face->face)) {
    log::Error("Font '{}' cannot be read (not an outline font)", file.string());
    return nullptr;
  }
  return std::shared_ptr<Font>(new Font(std::move(face), file.stem().string()));
}

bool Font::HasKerning() const { return FT_HAS_KERNING(face_->face); }

bool Font::HasGlyph(char32_t codepoint) const { return FT_Get_Char_Index(face_->face, codepoint) != 0; }

unsigned Font::GlyphIndex(char32_t codepoint) const {
  if (FT_UInt index = FT_Get_Char_Index(face_->face, codepoint)) return index;
  return FT_Get_Char_Index(face_->face, kReplacementCharacter);  // 0, the missing-glyph box, without one
}

float Font::LineHeight(int pixelSize) {
  face_->SetSize(pixelSize);
  // The library reports metrics in 1/64 pixel: 1216 means 19 pixels.
  return static_cast<float>(face_->face->size->metrics.height) / 64.0f;
}

float Font::Ascender(int pixelSize) {
  face_->SetSize(pixelSize);
  return static_cast<float>(face_->face->size->metrics.ascender) / 64.0f;
}

float Font::Descender(int pixelSize) {
  face_->SetSize(pixelSize);
  return static_cast<float>(face_->face->size->metrics.descender) / 64.0f;
}

// Returns the cached entry for this size and glyph, filling it on first use. The glyph is rendered
// even for measuring, since its bitmap gives the box and bearing. A failed render is cached too,
// with the entry's initial values, and not tried again here.
Font::Glyph& Font::Metrics(unsigned index, int pixelSize) {
  auto [it, added] = glyphs_.try_emplace({pixelSize, index});
  if (!added) return it->second;
  Glyph& glyph = it->second;
  if (face_->Render(index, pixelSize)) {
    const FT_GlyphSlot slot = face_->face->glyph;
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.bearing = {slot->bitmap_left, slot->bitmap_top};
    glyph.size = {static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows)};
  }
  return glyph;
}

// Makes sure the glyph is in the atlas and records its place. Glyphs with an empty bitmap must be
// kept out by the caller: the atlas refuses them, which would be taken for a full atlas and clear
// it.
bool Font::Draw(Glyph& glyph, unsigned index, int pixelSize) {
  // A glyph drawn before the last clear no longer has its texels, so the flag alone is not enough.
  if (glyph.drawn && glyph.clears == atlas_.Clears()) return true;
  // Rendered again even though Metrics did so, because the slot may hold another glyph by now.
  if (!face_->Render(index, pixelSize)) return false;
  const FT_Bitmap& bitmap = face_->face->glyph->bitmap;
  std::optional<glm::ivec2> at = atlas_.Add(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.buffer, bitmap.pitch);
  if (!at) {
    // Full: start over with the glyphs in use from now on.
    atlas_.Clear();
    at = atlas_.Add(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.buffer, bitmap.pitch);
    if (!at) return false;
  }
  glyph.drawn = true;
  glyph.clears = atlas_.Clears();
  glyph.atlasPosition = *at;
  return true;
}

float Font::Kerning(unsigned left, unsigned right, int pixelSize) {
  // Index 0 is the missing glyph or the start of a line, neither of which forms a pair.
  if (!left || !HasKerning()) return 0.0f;
  face_->SetSize(pixelSize);
  FT_Vector delta{0, 0};
  if (FT_Get_Kerning(face_->face, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0.0f;
  return static_cast<float>(delta.x) / 64.0f;
}

#else  // built without the font library: no font can be read

struct Font::Face {};

bool Font::Available() { return false; }

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  log::Error("Font '{}' cannot be read: this build has no font support", file.string());
  return nullptr;
}

bool Font::HasKerning() const { return false; }
bool Font::HasGlyph(char32_t) const { return false; }
unsigned Font::GlyphIndex(char32_t) const { return 0; }
float Font::LineHeight(int) { return 0.0f; }
float Font::Ascender(int) { return 0.0f; }
float Font::Descender(int) { return 0.0f; }
// Inserts an empty entry on demand, so the returned reference is valid here too.
Font::Glyph& Font::Metrics(unsigned index, int pixelSize) { return glyphs_[{pixelSize, index}]; }
bool Font::Draw(Glyph&, unsigned, int) { return false; }
float Font::Kerning(unsigned, unsigned, int) { return 0.0f; }

#endif

Font::Font(std::unique_ptr<Face> face, std::string name) : face_(std::move(face)), name_(std::move(name)) {}

// Defined here because destroying the owned Face needs its full type, which only this file has.
Font::~Font() = default;

glm::vec2 Font::Measure(std::string_view text, int pixelSize, float maxWidth) {
  if (pixelSize <= 0) return glm::vec2(0.0f);
  // Nothing is drawn, so measuring can neither grow nor clear the atlas. A maxWidth of 0 or less
  // turns wrapping off.
  return Arrange({{this, DecodeUtf8(text), pixelSize, 0}}, maxWidth, 1.0f, false).size;
}

TextLayout Font::Layout(std::string_view text, int pixelSize, float maxWidth) {
  if (pixelSize <= 0) return {};
  return ArrangeDrawn({{this, DecodeUtf8(text), pixelSize, 0}}, maxWidth, 1.0f);
}

TextLayout Font::LayoutRuns(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing) {
  return ArrangeDrawn(Decode(runs), maxWidth, lineSpacing);
}

glm::vec2 Font::MeasureRuns(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing) {
  return Arrange(Decode(runs), maxWidth, lineSpacing, false).size;
}

std::vector<Font::DecodedRun> Font::Decode(const std::vector<TextRun>& runs) {
  std::vector<DecodedRun> decoded;
  decoded.reserve(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    // Runs without a font or a positive size are skipped, but the rest keep their original index:
    // if run 1 of three is dropped, the sources are 0 and 2.
    if (!runs[i].font || runs[i].pixelSize <= 0) continue;
    decoded.push_back({runs[i].font, DecodeUtf8(runs[i].text), runs[i].pixelSize, static_cast<int>(i)});
  }
  return decoded;
}

// Notes the clear count of each font's atlas once, lays the runs out with drawing, and compares
// the counts afterwards.
TextLayout Font::ArrangeDrawn(const std::vector<DecodedRun>& runs, float maxWidth, float lineSpacing) {
  std::vector<std::pair<Font*, uint64_t>> clears;
  for (const DecodedRun& run : runs) {
    if (std::none_of(clears.begin(), clears.end(), [&](const auto& c) { return c.first == run.font; })) {
      clears.emplace_back(run.font, run.font->atlas_.Clears());
    }
  }
  TextLayout layout = Arrange(runs, maxWidth, lineSpacing, true);
  // An atlas started over part way: the glyphs placed before that are gone, so place them again.
  if (std::any_of(clears.begin(), clears.end(), [](const auto& c) { return c.first->atlas_.Clears() != c.second; })) {
    layout = Arrange(runs, maxWidth, lineSpacing, true);
  }
  return layout;
}

// Works in two passes: the first places characters on lines and wraps them, the second computes
// line metrics and emits spans and quads. Positions start at the top left with y pointing up, so
// lines lie at negative y. With draw off, the sizes and spans are the same but there are no quads.
TextLayout Font::Arrange(const std::vector<DecodedRun>& runs, float maxWidth, float lineSpacing, bool draw) {
  struct Placed {
    char32_t codepoint;
    unsigned index;
    float x;
    float advance;
    int run;  // index into runs
  };
  std::vector<std::vector<Placed>> lines(1);
  std::vector<float> widths(1, 0.0f);
  // The run whose metrics an empty line takes: the one it began in.
  std::vector<int> lineRuns(1, 0);
  float pen = 0.0f;
  unsigned previous = 0;
  // -1 means that no character precedes on this line, so no kerning is applied.
  int previousRun = -1;

  const auto newLine = [&](int run) {
    lines.emplace_back();
    widths.push_back(0.0f);
    lineRuns.push_back(run);
    pen = 0.0f;
    previous = 0;
    previousRun = -1;
  };
  const auto isSpace = [](char32_t c) { return c == U' ' || c == U'\t'; };
  // Kerning only pairs characters of one font at one size.
  const auto kerning = [&](int leftRun, unsigned left, int rightRun, unsigned right) {
    if (leftRun < 0) return 0.0f;
    const DecodedRun& a = runs[static_cast<size_t>(leftRun)];
    const DecodedRun& b = runs[static_cast<size_t>(rightRun)];
    if (a.font != b.font || a.pixelSize != b.pixelSize) return 0.0f;
    return b.font->Kerning(left, right, b.pixelSize);
  };

  size_t characters = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    const DecodedRun& run = runs[r];
    Font& font = *run.font;
    const int thisRun = static_cast<int>(r);
    const std::u32string& text = run.text;
    characters += text.size();
    for (size_t i = 0; i < text.size(); ++i) {
      char32_t c = text[i];
      if (c == U'\r' || c == U'\n') {
        // A carriage return followed by a line feed makes one break, not two.
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        newLine(thisRun);
        continue;
      }
      // Other control characters are dropped and take no width.
      if (c < 0x20 && c != U'\t') continue;
      const bool tab = c == U'\t';
      const unsigned index = font.GlyphIndex(tab ? U' ' : c);
      const Glyph& glyph = font.Metrics(index, run.pixelSize);
      // A tab is as wide as four spaces, whatever its column: a space of 5 pixels gives 20.
      const float advance = glyph.advance * (tab ? kTabSpaces : 1);
      float x = pen + kerning(previousRun, previous, thisRun, index);

      std::vector<Placed>& line = lines.back();
      // Spaces never cause a break and may run past the limit. A line always takes at least one
      // character, so a width narrower than a glyph yields one glyph per line instead of empty
      // lines.
      if (maxWidth > 0.0f && !isSpace(c) && x + advance > maxWidth && !line.empty()) {
        // Break at the last space of the line, or else right here.
        auto space = std::find_if(line.rbegin(), line.rend(), [&](const Placed& p) { return isSpace(p.codepoint); });
        std::vector<Placed> carried;
        // Characters after the last space move to the new line. For "ab cd" with advances of 10
        // and a limit of 45, d would end at 50: c is carried from x = 30 to 0, d follows at 10,
        // and "ab" stays with a width of 20.
        if (space != line.rend()) {
          // The base of a reverse iterator is the element after it, here the first character past
          // the space. It is the line's end when the space came last, and then nothing is carried.
          auto firstCarried = space.base();
          carried.assign(firstCarried, line.end());
          // Trims all spaces before the break, so they do not count in the width. A line of
          // nothing but spaces becomes empty.
          auto lastKept = std::find_if_not(std::next(space), line.rend(), [&](const Placed& p) { return isSpace(p.codepoint); });
          line.erase(lastKept.base(), line.end());
        }
        widths.back() = line.empty() ? 0.0f : line.back().x + line.back().advance;
        // This may reallocate the list of lines, so the reference to the old line must not be used
        // after it; the code below goes through lines.back().
        newLine(thisRun);
        if (!carried.empty()) {
          // Shifting by the first carried position keeps the spacing and kerning already worked
          // out within the word.
          const float shift = carried.front().x;
          for (Placed& p : carried) p.x -= shift;
          pen = carried.back().x + carried.back().advance;
          previous = carried.back().index;
          previousRun = carried.back().run;
          // The new line begins with the carried word, which may belong to an earlier run than the
          // current character.
          lineRuns.back() = carried.front().run;
          lines.back() = std::move(carried);
        }
        // The pen and the preceding character have changed, so the position is worked out again.
        // If nothing was carried, the character starts at 0 without kerning.
        x = pen + kerning(previousRun, previous, thisRun, index);
      }
      lines.back().push_back({c, index, x, advance, thisRun});
      pen = x + advance;
      previous = index;
      previousRun = thisRun;
      widths.back() = pen;
    }
  }

  TextLayout layout;
  // Text without characters gives an empty layout. This also covers an empty list of runs, which
  // the code below could not index.
  if (characters == 0) return layout;

  // Line metrics: the tallest run on each line.
  layout.lines.resize(lines.size());
  float top = 0.0f;
  float height = 0.0f;
  for (size_t n = 0; n < lines.size(); ++n) {
    float lineHeight = 0.0f;
    float ascender = 0.0f;
    const auto take = [&](int r) {
      const DecodedRun& run = runs[static_cast<size_t>(r)];
      lineHeight = std::max(lineHeight, run.font->LineHeight(run.pixelSize));
      ascender = std::max(ascender, run.font->Ascender(run.pixelSize));
    };
    // A line without characters still needs a height, so it borrows one from its run.
    if (lines[n].empty()) take(lineRuns[n]);
    int last = -1;
    for (const Placed& p : lines[n]) {
      if (p.run != last) take(p.run);
      last = p.run;
    }
    layout.lines[n] = {top, top - ascender, lineHeight};
    // The total height ends at the bottom of the last line, without its extra spacing. Two lines
    // of 20 with a spacing of 1.5 start at 0 and -30 and give 30 + 20 = 50.
    height = -top + lineHeight;
    top -= lineHeight * lineSpacing;
  }

  struct Drawn {
    Font* font;
    glm::ivec2 atlasPosition;
  };
  // Runs parallel to layout.quads, and remembers where each glyph lies until the texture
  // coordinates can be computed.
  std::vector<Drawn> drawn;
  for (size_t n = 0; n < lines.size(); ++n) {
    const float baseline = layout.lines[n].baseline;
    for (size_t k = 0; k < lines[n].size(); ++k) {
      const Placed& p = lines[n][k];
      // A span covers neighbouring characters of one run on one line, so a wrapped run gets a span
      // on each line it touches.
      if (k == 0 || lines[n][k - 1].run != p.run) {
        layout.spans.push_back({runs[static_cast<size_t>(p.run)].source, static_cast<int>(n), p.x, p.x + p.advance});
      } else {
        layout.spans.back().right = p.x + p.advance;
      }
      const DecodedRun& run = runs[static_cast<size_t>(p.run)];
      Glyph& glyph = run.font->Metrics(p.index, run.pixelSize);
      // Comes after the span update, so spaces and glyphs that cannot be drawn still widen their
      // span.
      if (!draw || isSpace(p.codepoint) || glyph.size.x <= 0 || glyph.size.y <= 0) continue;
      if (!run.font->Draw(glyph, p.index, run.pixelSize)) continue;
      GlyphQuad quad;
      quad.codepoint = p.codepoint;
      quad.line = static_cast<int>(n);
      // Rounding x puts the bitmap on whole pixels, while the pen keeps its fraction so errors do
      // not add up. The y is the bottom edge: a bearing of 12 and a height of 15 put it 3 below
      // the baseline.
      quad.position = {std::round(p.x) + static_cast<float>(glyph.bearing.x),
                       baseline + static_cast<float>(glyph.bearing.y - glyph.size.y)};
      quad.size = glm::vec2(glyph.size);
      quad.source = run.source;
      layout.quads.push_back(quad);
      drawn.push_back({run.font, glyph.atlasPosition});
    }
  }
  // Done only after all glyphs are drawn, because the atlas may have grown on the way and the
  // coordinates depend on its final height.
  for (size_t q = 0; q < layout.quads.size(); ++q) {
    GlyphQuad& quad = layout.quads[q];
    const GlyphAtlas& atlas = drawn[q].font->atlas_;
    const glm::vec2 atlasSize(static_cast<float>(atlas.Width()), static_cast<float>(atlas.Height()));
    const glm::vec2 topLeft = glm::vec2(drawn[q].atlasPosition);
    // Atlas rows count from the top, so the bottom edge has the larger v. A glyph 15 tall at row
    // 10 of a 256-row atlas runs from 25/256 at the bottom to 10/256 at the top.
    quad.uvBottomLeft = glm::vec2(topLeft.x, topLeft.y + quad.size.y) / atlasSize;
    quad.uvTopRight = glm::vec2(topLeft.x + quad.size.x, topLeft.y) / atlasSize;
  }
  layout.lineWidths = widths;
  layout.size = {*std::max_element(widths.begin(), widths.end()), height};
  layout.atlasGeneration = runs.front().font->atlas_.Generation();
  return layout;
}

}  // namespace platform
