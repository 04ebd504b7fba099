// UTF-8 text, measuring and laying it out, and the glyph atlas.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Font.h"
#include "support/EngineFixture.h"

namespace {

using platform::kReplacementCharacter;

// Follows text from bytes to pixels: DecodeUtf8 turns bytes into codepoints, Font measures them
// and lays them out as quads, and GlyphAtlas holds the bitmaps those quads point into. Layout adds
// missing glyphs to the atlas, while Measure leaves it untouched. Texture coordinates are
// fractions of the atlas size, so quads go with the atlas generation they were laid out for. The
// font tests load one installed typeface and are skipped in a build without font support.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kSize = 32;

// An incomplete sequence that was valid so far becomes one replacement, and the byte that broke it
// is read afresh: E2 82 followed by 'x' gives one replacement and then 'x'. A byte that cannot
// continue the sequence does not join it: after E0 the next byte must be A0 to BF, so E0 80 AF
// gives three.
TEST(Utf8, WellFormedTextDecodesAndEveryIllFormedPartBecomesOneReplacement) {
  constexpr char32_t R = kReplacementCharacter;
  struct Case {
    std::string bytes;
    std::u32string codepoints;
  };
  const Case cases[] = {
      {"", U""},
      {"Abc", U"Abc"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", U"\u041F\u0440\u0438\u0432\u0435\u0442"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"\x80", {R}},                                  // a stray continuation byte
      {"a\xC3", {U'a', R}},                           // cut short at the end
      {"\xE2\x82x", {R, U'x'}},                       // cut short before another character
      {"\xC0\xAF", {R, R}},                           // overlong, lead byte never valid
      {"\xE0\x80\xAF", {R, R, R}},                    // overlong three-byte form
      {"\xED\xA0\x80", {R, R, R}},                    // a surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},             // above U+10FFFF
      {"\xFF\xFE", {R, R}},
      {"\xF0\x9F\x98", {R}},                          // one replacement for the whole cut sequence
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::DecodeUtf8(c.bytes), c.codepoints) << testing::PrintToString(c.bytes);
  }
}

TEST(GlyphAtlas, GrowsDownwardsKeepingItsPixelsUntilTheLargestSizeThenStartsOver) {
  platform::GlyphAtlas atlas;
  const std::vector<uint8_t> ink(1000 * 100, 0xAB);
  const auto first = atlas.Add(1000, 100, ink.data(), 1000);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, glm::ivec2(0, 0));
  const uint64_t generation = atlas.Generation();
  // Each shelf takes 100 rows and one of padding, but the last needs no padding below it, so n
  // bitmaps need 101n - 1 rows. In a height of 1024, for instance, (1024 + 1) / 101 = 10 would
  // fit.
  int added = 1;
  while (atlas.Add(1000, 100, ink.data(), 1000)) ++added;
  EXPECT_EQ(atlas.Height(), platform::GlyphAtlas::kLargestHeight);
  EXPECT_EQ(added, (platform::GlyphAtlas::kLargestHeight + 1) / 101);
  // Growth changes the height that texture coordinates are divided by, so coordinates computed
  // before it no longer hold, and the generation moves on.
  EXPECT_GT(atlas.Generation(), generation);
  EXPECT_EQ(atlas.Pixels().size(), size_t{platform::GlyphAtlas::kWidth} * platform::GlyphAtlas::kLargestHeight);
  // Column 999 of row 99 is the last pixel of the first bitmap; row 100 is the padding beneath it.
  EXPECT_EQ(atlas.Pixels()[99 * platform::GlyphAtlas::kWidth + 999], 0xAB) << "the first bitmap survived the growth";
  EXPECT_EQ(atlas.Pixels()[100 * platform::GlyphAtlas::kWidth], 0) << "padding between shelves";
  EXPECT_FALSE(atlas.Add(platform::GlyphAtlas::kWidth + 1, 1, ink.data(), 1000));

  // Reset first, so that the flag seen afterwards comes from Clear itself.
  atlas.ClearDirty();
  atlas.Clear();
  EXPECT_TRUE(atlas.Dirty());
  EXPECT_EQ(atlas.Clears(), 1u);
  EXPECT_EQ(atlas.Add(10, 10, ink.data(), 1000), glm::ivec2(0, 0));
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::Font::Available()) GTEST_SKIP() << "this build has no font support";
    font = platform::Font::Load(kDejaVu);
    ASSERT_NE(font, nullptr);
  }
  float Width(const std::string& text) { return font->Measure(text, kSize).x; }
  // Whether the atlas has ink under a quad.
  bool Inked(const platform::GlyphQuad& quad) const {
    const auto& atlas = font->Atlas();
    // Multiplying by the atlas size turns the fractions back into pixels. The atlas stores its top
    // row first, so the quad's top edge has the smaller v and is where the scan starts: v = 0.25
    // in an atlas 1024 high is row 256.
    const int x0 = static_cast<int>(std::lround(quad.uvBottomLeft.x * atlas.Width()));
    const int y0 = static_cast<int>(std::lround(quad.uvTopRight.y * atlas.Height()));
    int ink = 0;
    for (int y = y0; y < y0 + static_cast<int>(quad.size.y); ++y) {
      for (int x = x0; x < x0 + static_cast<int>(quad.size.x); ++x) ink += atlas.Pixels()[static_cast<size_t>(y) * atlas.Width() + x] > 0;
    }
    return ink > 0;
  }

  platform::log::LogCapture log;
  std::shared_ptr<platform::Font> font;
};

TEST_F(FontTest, AMissingOrBrokenFileIsLoggedAndGivesNoFont) {
  testsupport::TempDir dir;
  EXPECT_EQ(platform::Font::Load(dir.Path() / "none.ttf"), nullptr);
  {
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before Load reads it.
    std::ofstream(dir.Path() / "broken.ttf") << "not a font";
  }
  EXPECT_EQ(platform::Font::Load(dir.Path() / "broken.ttf"), nullptr);
  EXPECT_EQ(log.Count("cannot be read"), 2u);
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "none.ttf' cannot be read"));
}

TEST_F(FontTest, MeasuresLinesAndWidths) {
  const float line = font->LineHeight(kSize);
  EXPECT_GT(line, kSize * 0.9f);
  // Empty text has no height, while any text with a line in it is at least one line high.
  EXPECT_EQ(font->Measure("", kSize), glm::vec2(0.0f));
  const glm::vec2 one = font->Measure("Hello", kSize);
  EXPECT_GT(one.x, 0.0f);
  EXPECT_FLOAT_EQ(one.y, line);
  // The width is that of the widest line, here "Hello", and the heights add up.
  EXPECT_EQ(font->Measure("Hello\nHi", kSize), glm::vec2(one.x, 2 * line));
  EXPECT_EQ(font->Measure("Hello\r\nHi", kSize), glm::vec2(one.x, 2 * line)) << "\\r\\n is one break";
  // A break at the end opens an empty second line, which counts.
  EXPECT_EQ(font->Measure("Hi\n", kSize).y, 2 * line);
  EXPECT_EQ(font->Measure("\xFF", kSize), font->Measure("\xEF\xBF\xBD", kSize)) << "a bad byte measures as U+FFFD";
}

TEST_F(FontTest, KerningTightensPairsThatNeedIt) {
  // The "AV" comparison means something only for a font that carries kerning; "HH" is the control
  // pair whose widths simply add up.
  ASSERT_TRUE(font->HasKerning());
  EXPECT_LT(Width("AV"), Width("A") + Width("V"));
  EXPECT_FLOAT_EQ(Width("HH"), 2 * Width("H"));
}

TEST_F(FontTest, CyrillicAndBadBytesLayOutAsGlyphsInTheAtlas) {
  const auto layout = font->Layout("Привет, \xFFмир", kSize);
  std::u32string shown;
  for (const auto& quad : layout.quads) shown.push_back(quad.codepoint);
  EXPECT_EQ(shown, U"Привет,\uFFFDмир") << "no quad for the space";
  for (const char32_t c : std::u32string_view(U"Приветмир")) EXPECT_TRUE(font->HasGlyph(c));
  for (const auto& quad : layout.quads) {
    EXPECT_TRUE(Inked(quad)) << static_cast<uint32_t>(quad.codepoint);
    // A quad is as large as its bitmap, one atlas pixel to one unit of layout. The v difference is
    // taken bottom minus top because v grows downwards.
    EXPECT_FLOAT_EQ((quad.uvTopRight.x - quad.uvBottomLeft.x) * font->Atlas().Width(), quad.size.x);
    EXPECT_FLOAT_EQ((quad.uvBottomLeft.y - quad.uvTopRight.y) * font->Atlas().Height(), quad.size.y);
  }
  for (size_t i = 1; i < layout.quads.size(); ++i) EXPECT_GT(layout.quads[i].position.x, layout.quads[i - 1].position.x);
  // Comparing this number with the atlas's own tells whether the quads' coordinates still fit.
  EXPECT_EQ(layout.atlasGeneration, font->Atlas().Generation());
}

TEST_F(FontTest, LinesStackDownwardsFromTheTopWithTheirBaselines) {
  const float ascender = font->Ascender(kSize);
  const float line = font->LineHeight(kSize);
  const auto layout = font->Layout("H\nH", kSize);
  ASSERT_EQ(layout.quads.size(), 2u);
  // Positions are the quads' bottom-left corners, with y = 0 at the top of the text and lower
  // lines more negative. The first baseline is one ascender down, and an H rises about 0.73 * 32 =
  // 23.4 above it; the tolerances absorb rounding to whole pixels.
  EXPECT_NEAR(layout.quads[0].position.y, -ascender, 1.0f) << "H stands on the first baseline";
  EXPECT_NEAR(layout.quads[0].position.y + layout.quads[0].size.y, -ascender + 0.73f * kSize, 2.0f);
  EXPECT_FLOAT_EQ(layout.quads[1].position.y, layout.quads[0].position.y - line);
  EXPECT_EQ(layout.quads[1].line, 1);
  EXPECT_EQ(layout.quads[0].position.x, layout.quads[1].position.x);
}

TEST_F(FontTest, AWidthWrapsAtTheLastSpaceOrCutsALongWord) {
  const float line = font->LineHeight(kSize);
  // "aaa bbb" is wider than the limit, so the line breaks at the space before it. That space
  // counts in neither line's width and has no quad, hence nine quads, with the first 'b' at index
  // 3.
  auto layout = font->Layout("aaa bbb ccc", kSize, Width("aaa bb"));
  EXPECT_EQ(layout.lineWidths, (std::vector<float>{Width("aaa"), Width("bbb"), Width("ccc")}));
  EXPECT_EQ(layout.size.y, 3 * line);
  ASSERT_EQ(layout.quads.size(), 9u);
  EXPECT_EQ(layout.quads[3].line, 1);
  EXPECT_EQ(layout.quads[3].position.x, font->Layout("bbb", kSize).quads[0].position.x)
      << "a wrapped line starts at the left";

  // Without a space the word is cut after the last letter that fits; the extra 1.0 keeps rounding
  // from pushing "abc" over the limit.
  layout = font->Layout("abcdefgh", kSize, Width("abc") + 1.0f);
  EXPECT_EQ(layout.lineWidths, (std::vector<float>{Width("abc"), Width("def"), Width("gh")}));
  // Narrower than any letter here: placing one regardless is what lets the wrapping move forward.
  layout = font->Layout("abc", kSize, 1.0f);
  EXPECT_EQ(layout.lineWidths.size(), 3u) << "at least one character a line";
}

TEST_F(FontTest, TheAtlasIsDirtyOnlyForNewGlyphs) {
  font->Layout("Mosaro", kSize);
  EXPECT_TRUE(font->Atlas().Dirty());
  font->Atlas().ClearDirty();
  font->Layout("osa", kSize);
  // "Zebra" has letters not drawn yet, so this would dirty the atlas if measuring drew them.
  font->Measure("Zebra", kSize);
  EXPECT_FALSE(font->Atlas().Dirty()) << "known glyphs, and measuring draws nothing";
  font->Layout("Mosaro", kSize + 1);
  EXPECT_TRUE(font->Atlas().Dirty()) << "another size is another glyph";
}

TEST_F(FontTest, AFullAtlasStartsOverAndTheLayoutThatFilledItIsWhole) {
  constexpr int kHuge = 500;
  font->Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ", kHuge);
  // Taken after the capitals, so that only a clear made by the next layout counts.
  const uint64_t clears = font->Atlas().Clears();
  const auto layout = font->Layout("abcdefghijklmnopqrstuvwxyz", kHuge);
  EXPECT_GT(font->Atlas().Clears(), clears) << "the letters do not all fit: make them larger";
  ASSERT_EQ(layout.quads.size(), 26u);
  // Letters placed before the atlas was cleared must have been drawn again, or their quads would
  // point at empty or foreign pixels.
  for (const auto& quad : layout.quads) EXPECT_TRUE(Inked(quad)) << static_cast<char>(quad.codepoint);
}

}  // namespace
