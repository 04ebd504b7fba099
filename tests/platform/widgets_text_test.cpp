// Rich text markup, and text widgets laid out with a real font: wrapping, alignment, the faces
// and looks of runs, links, the kept layout and the missing-font fall-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextWidget.h"
#include "support/EngineFixture.h"

// A namespace of its own: the test files are compiled together.
namespace widgets_text_test {

using platform::Color;
using platform::RichTextRun;

// Checks two layers: the markup parser against hand-built runs, and the text widget's layout
// against measures taken straight from the same font. The parser test is a plain table and needs
// no engine, while the widget tests share a fixture that puts font files into a content folder and
// hangs each text under one canvas. Expected positions are worked out from measured widths and
// line heights rather than written down as pixels. Several tests change a widget's public fields
// and ask for its layout again, so a layout that was kept although its inputs changed fails there.
const Color kBase{0.2f, 0.3f, 0.4f, 1.0f};
// Must equal what the parser gives for "color=red", since expected runs and laid-out glyphs are
// compared with it exactly.
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Expected runs: T("text") in the base colour, then B, I, U, Sized and Linked add a look.
RichTextRun T(std::string text, const Color& color = kBase) {
  RichTextRun run;
  run.text = std::move(text);
  run.color = color;
  return run;
}
// The helpers take and return a run by value, so they nest: B(I(U(T("x")))) is one run with three
// flags set, not three runs.
RichTextRun B(RichTextRun run) {
  run.bold = true;
  return run;
}
RichTextRun I(RichTextRun run) {
  run.italic = true;
  return run;
}
RichTextRun U(RichTextRun run) {
  run.underline = true;
  return run;
}
// T leaves the size at the struct's own default, so a run expected without this helper also checks
// that no size was set.
RichTextRun Sized(RichTextRun run, float size) {
  run.size = size;
  return run;
}
RichTextRun Linked(RichTextRun run, std::string link) {
  run.link = std::move(link);
  return run;
}

TEST(RichText, TagsBecomeRunsAndAnythingElseIsShownAsWritten) {
  struct Case {
    const char* markup;
    std::vector<RichTextRun> runs;
  };
  // Colours stack: after the inner closing tag the outer red returns. In #00FF0080 the last pair
  // is alpha, 0x80 = 128, hence 128/255; six digits give alpha 1. A tag counts only once its
  // closing partner is found, so in "<b>a<i>b</b>" the lone <i> stays as letters inside the bold
  // run.
  const Case cases[] = {
      {"", {}},
      {"plain", {T("plain")}},
      {"a<b>b</b>c", {T("a"), B(T("b")), T("c")}},
      {"<b><i><u>x</u></i></b>", {B(I(U(T("x"))))}},
      {"<color=red>r<color=#00FF0080>g</color>r</color>", {T("r", kRed), T("g", {0.0f, 1.0f, 0.0f, 128.0f / 255.0f}), T("r", kRed)}},
      {"<color=#0000ff>b</color><color=Grey>g</color>", {T("b", {0.0f, 0.0f, 1.0f, 1.0f}), T("g", {0.5f, 0.5f, 0.5f, 1.0f})}},
      {"<size=20>s<size=8.5>t</size></size>", {Sized(T("s"), 20.0f), Sized(T("t"), 8.5f)}},
      {"<link=\"a b\">x</link><link=c>y</link>", {Linked(T("x"), "a b"), Linked(T("y"), "c")}},
      // The same look next to itself is one run.
      {"<b>a</b><b>b</b>", {B(T("ab"))}},
      // Tags that overlap instead of nesting still pair up by kind.
      {"<b>a<i>b</b>c</i>", {B(T("a")), B(I(T("b"))), I(T("c"))}},
      // Unknown tags, unclosed tags, stray closing tags and bad values stay text.
      {"<q>x</q>", {T("<q>x</q>")}},
      {"<b>x", {T("<b>x")}},
      {"x</b>", {T("x</b>")}},
      {"<b>a<i>b</b>", {B(T("a<i>b"))}},
      {"<color=pink>x</color>", {T("<color=pink>x</color>")}},
      {"<color=#12345>x</color>", {T("<color=#12345>x</color>")}},
      {"<size=-3>x</size><size=big>y</size>", {T("<size=-3>x</size><size=big>y</size>")}},
      {"<link=>x</link>", {T("<link=>x</link>")}},
      {"<b=1>x</b>", {T("<b=1>x</b>")}},
      {"a < b > c <<b>d</b>", {T("a < b > c <"), B(T("d"))}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ParseRichText(c.markup, kBase), c.runs) << c.markup;
  }
}


// ---- text widgets with a real font ----

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
// A whole number, because Width and LineHeight cast the size to int before they measure; a
// fraction would be cut off there.
constexpr float kSize = 20.0f;

class TextWidgetTest : public testsupport::EngineTest {
 protected:
  // GTEST_SKIP returns from here, so without font support the canvas pointers stay null and the
  // test body does not run.
  void SetUp() override {
    if (!platform::Font::Available()) GTEST_SKIP() << "this build has no font support";
    // copy_file does not create folders, so this one has to exist first.
    std::filesystem::create_directories(ContentDir() / "fonts");
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
      // Without an overwrite option copy_file throws if the target exists, so every test must
      // start with a content folder that lacks these fonts.
      std::filesystem::copy_file(std::string(kFontDir) + name, ContentDir() / "fonts" / name);
    }
    // Puts the middle of the screen at (400, 300), the point the missing-font test asks for a
    // link.
    Engine().Input().SetScreenSize({800, 600});
    canvasObject = &World().CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<platform::Canvas>();
  }

  // A text centred on the canvas.
  platform::TextWidget& MakeText(const std::string& text, const glm::vec2& size,
                                 platform::TextAnchor alignment = platform::TextAnchor::UpperLeft) {
    auto& object = World().CreateObject("Text", canvasObject);
    platform::RectTransform::Of(object).sizeDelta = size;
    auto& widget = object.AddComponent<platform::TextWidget>();
    widget.fontSize = kSize;
    widget.alignment = alignment;
    widget.SetText(text);
    // The widget belongs to its scene object, so the reference is good only until that object is
    // destroyed.
    return widget;
  }
  // The font name carries no extension, though the file copied in SetUp is a .ttf. The result is
  // dereferenced at once, so this may only be used with the font in place.
  platform::Font& RegularFont() { return *Engine().Content().LoadFont("fonts/DejaVuSans"); }
  float Width(const std::string& text) { return RegularFont().Measure(text, static_cast<int>(kSize)).x; }
  float LineHeight(float size = kSize) { return RegularFont().LineHeight(static_cast<int>(size)); }

  // Both ends start at the first corner and grow over all of them, so the corner order does not
  // matter and a slanted glyph gets the box around its slant.
  static platform::Rect Box(const platform::TextGlyph& glyph) {
    platform::Rect box{glyph.corners[0], glyph.corners[0]};
    for (const glm::vec2& corner : glyph.corners) {
      box.min = glm::min(box.min, corner);
      box.max = glm::max(box.max, corner);
    }
    return box;
  }
  // The box around all glyphs.
  static platform::Rect Ink(const platform::TextWidgetLayout& layout) {
    // at(0) throws on an empty layout, so the caller needs at least one visible glyph.
    platform::Rect ink = Box(layout.glyphs.at(0));
    for (const auto& glyph : layout.glyphs) {
      const platform::Rect box = Box(glyph);
      ink.min = glm::min(ink.min, box.min);
      ink.max = glm::max(ink.max, box.max);
    }
    return ink;
  }
  // A screen point at a position inside the widget's rectangle (from its lower-left corner).
  static glm::vec2 ScreenAt(platform::TextWidget& widget, const glm::vec2& local) {
    // Adds canvas units to screen pixels, which is right only while the canvas scale is 1; with a
    // scaler the offset would have to be multiplied.
    return widget.Rect().ScreenRect().min + local;
  }

  platform::SceneObject* canvasObject = nullptr;
  platform::Canvas* canvas = nullptr;
};

TEST_F(TextWidgetTest, WrapsAtTheRectangleWidthWithLinesStackedDownwards) {
  // Two units beyond the first two words: enough to keep them together, too little for the third.
  auto& text = MakeText("alpha beta gamma", {Width("alpha beta") + 2.0f, 200.0f});
  // A copy, so the values stay as they were when the widget lays itself out again below.
  auto layout = text.Layout();
  // Spaces produce no glyph: 5 + 4 + 5 = 14. The indices below count visible letters only.
  ASSERT_EQ(layout.glyphs.size(), 14u);
  // The space at which the line broke is not part of the width.
  EXPECT_FLOAT_EQ(layout.size.x, Width("alpha beta"));
  EXPECT_FLOAT_EQ(layout.size.y, 2 * LineHeight());
  // The 'g' of gamma starts the second line, one line lower, at the left again.
  const platform::Rect a = Box(layout.glyphs[0]);
  // Index 9 follows the 5 letters of alpha and the 4 of beta.
  const platform::Rect g = Box(layout.glyphs[9]);
  EXPECT_LT(g.min.x, a.max.x);
  // Both letters stand on the baseline, so their lower edges differ by exactly one line; the 'g'
  // reaches below it and would spoil the measure. Y grows upwards, so the first line minus the
  // second is positive.
  EXPECT_NEAR(Box(layout.glyphs[1]).min.y - Box(layout.glyphs[11]).min.y, LineHeight(), 0.01f) << "l of alpha, m of gamma";

  text.lineSpacing = 2.0f;
  layout = text.Layout();
  EXPECT_NEAR(Box(layout.glyphs[1]).min.y - Box(layout.glyphs[11]).min.y, 2 * LineHeight(), 0.01f);
  // Spacing stretches the distance between lines but not the last line itself: 2 + 1 = 3 line
  // heights, not 4.
  EXPECT_FLOAT_EQ(layout.size.y, 3 * LineHeight()) << "the spaced distance, then the last line";

  // The spacing of 2 is still set; with a single line there is no distance for it to stretch.
  text.wrap = false;
  EXPECT_FLOAT_EQ(text.Layout().size.y, LineHeight());
  EXPECT_FLOAT_EQ(text.Layout().size.x, Width("alpha beta gamma"));

  text.wrap = true;
  // The change is made on the rectangle, with no call on the widget, so Layout itself has to
  // notice it.
  text.Rect().sizeDelta.x = 1000.0f;
  EXPECT_FLOAT_EQ(text.Layout().size.y, LineHeight()) << "a wider rectangle wraps anew";
}

TEST_F(TextWidgetTest, NineAlignmentsPlaceTheTextInsideTheRectangle) {
  using platform::TextAnchor;
  const glm::vec2 area{400.0f, 300.0f};
  struct Case {
    TextAnchor anchor;
    float x;  // 0 left, 0.5 centre, 1 right
    float y;  // 1 top, 0.5 middle, 0 bottom
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 1},    {TextAnchor::UpperCenter, 0.5f, 1}, {TextAnchor::UpperRight, 1, 1},
      {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
      {TextAnchor::LowerLeft, 0, 0},    {TextAnchor::LowerCenter, 0.5f, 0}, {TextAnchor::LowerRight, 1, 0},
  };
  for (const Case& c : cases) {
    auto& text = MakeText("Mosaro", area, c.anchor);
    const auto& layout = text.Layout();
    const platform::Rect ink = Ink(layout);
    const std::string what = "anchor " + std::to_string(static_cast<int>(c.anchor));
    // Horizontally: the ink against the side, or centred.
    if (c.x == 0.0f) {
      // The tolerance covers the blank margin a font leaves beside a letter: the advance box
      // touches the side, the ink does not quite.
      EXPECT_NEAR(ink.min.x, 0.0f, 3.0f) << what;
    } else if (c.x == 0.5f) {
      EXPECT_NEAR(ink.Center().x, area.x / 2, 2.0f) << what;
    } else {
      EXPECT_NEAR(ink.max.x, area.x, 3.0f) << what;
    }
    // Vertically: the ink within the line's band at the top, middle or bottom.
    const float bandLow = (area.y - layout.size.y) * c.y;
    EXPECT_GE(ink.min.y, bandLow - 0.01f) << what;
    EXPECT_LE(ink.max.y, bandLow + layout.size.y + 0.01f) << what;
  }
}

TEST_F(TextWidgetTest, GlyphsAreDrawnAtTheCanvasPixelSizeAndLaidOutInCanvasUnits) {
  auto& text = MakeText("H", {200.0f, 100.0f});
  // Taken before a scaler exists, so at scale 1, and held by value because the next layout
  // replaces the glyphs.
  const platform::Rect atOne = Box(text.Layout().glyphs.at(0));
  auto& scaler = canvasObject->AddComponent<platform::CanvasScaler>();
  scaler.scaleMode = platform::CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2.0f;
  EXPECT_EQ(text.PixelSize(kSize), 40);
  // 10.4 * 2 = 20.8 becomes 21: the pixel size is rounded, not cut off to 20.
  EXPECT_EQ(text.PixelSize(10.4f), 21);
  const auto& glyph = text.Layout().glyphs.at(0);
  const platform::Rect atTwo = Box(glyph);
  // Glyphs drawn at 20 and at 40 pixels are fitted to the pixel grid separately, so their heights
  // agree only roughly.
  EXPECT_NEAR(atTwo.Height(), atOne.Height(), 1.0f) << "the same size on the canvas";
  const auto& atlas = text.Fonts(0)->Atlas();
  // Texture coordinates are fractions of the atlas, so multiplying by its height gives pixel rows.
  // The lower edge has the larger value, hence bottom minus top. A glyph 15 units high must cover
  // 30 rows.
  EXPECT_FLOAT_EQ((glyph.uvBottomLeft.y - glyph.uvTopRight.y) * atlas.Height(), atTwo.Height() * 2)
      << "drawn with twice the pixels";
}

TEST_F(TextWidgetTest, RunsShowTheirFaceSlantUnderlineAndColour) {
  auto& text = MakeText("<b>Bold</b> <i>lean</i> <u>under</u> <color=red>red</color>", {700.0f, 100.0f});
  text.color = kBase;
  const auto& layout = text.Layout();
  // 4 bold + 4 italic + 5 underlined + 3 red = 16, so the groups begin at indices 0, 4, 8 and 13.
  ASSERT_EQ(layout.glyphs.size(), 16u);
  ASSERT_NE(text.Fonts(1), nullptr);
  EXPECT_NE(text.Fonts(1), text.Fonts(0)) << "the -Bold file is the bold face";
  for (size_t i = 0; i < layout.glyphs.size(); ++i) {
    const auto& glyph = layout.glyphs[i];
    EXPECT_EQ(glyph.face, i < 4 ? 1 : 0) << i;
    EXPECT_EQ(glyph.color, i >= 13 ? kRed : kBase) << i;
    // Corners 0 and 3 are the lower and upper end of the same side, so their x differs only when
    // the glyph is slanted.
    const float lean = glyph.corners[3].x - glyph.corners[0].x;
    const float height = glyph.corners[3].y - glyph.corners[0].y;
    if (i >= 4 && i < 8) {
      // The top is pushed sideways by a fifth of the height: 3 units for a glyph 15 high.
      EXPECT_NEAR(lean, 0.2f * height, 0.01f) << "italic glyph " << i;
    } else {
      EXPECT_EQ(lean, 0.0f) << i;
    }
  }
  // One bar for the whole underlined word rather than one for each of its five letters.
  ASSERT_EQ(layout.underlines.size(), 1u);
  ASSERT_EQ(layout.underlineColors.size(), 1u);
  EXPECT_EQ(layout.underlineColors[0], kBase);
  const platform::Rect line = layout.underlines[0];
  const platform::Rect u = Box(layout.glyphs[8]);
  const platform::Rect r = Box(layout.glyphs[12]);
  EXPECT_LT(line.max.y, u.min.y) << "under the baseline the letters stand on";
  // Bounds the gap as well: the bar's top lies less than 0.3 * 20 = 6 units below the letter.
  EXPECT_GT(line.max.y, u.min.y - 0.3f * kSize);
  EXPECT_GT(line.Height(), 0.0f);
  EXPECT_LE(line.min.x, u.min.x);
  EXPECT_GE(line.max.x, r.max.x - 2.0f) << "to the end of the last advance (the ink of an 'r' may go a little further)";
  EXPECT_LT(line.max.x, Box(layout.glyphs[13]).min.x) << "not under the next word";
}

TEST_F(TextWidgetTest, ASizeTagMakesItsLineTallerAndSharesTheBaseline) {
  auto& text = MakeText("<size=40>B</size>l", {400.0f, 200.0f});
  const auto& layout = text.Layout();
  ASSERT_EQ(layout.glyphs.size(), 2u);
  // The largest run sets the height of the line, not the widget's own size of 20.
  EXPECT_FLOAT_EQ(layout.size.y, LineHeight(40.0f));
  const platform::Rect big = Box(layout.glyphs[0]);
  const platform::Rect small = Box(layout.glyphs[1]);
  // The sizes differ by a factor of 2, but a 'B' and an 'l' are not equally tall at one size, so a
  // lower bound is used.
  EXPECT_GT(big.Height(), 1.7f * small.Height());
  EXPECT_NEAR(big.min.y, small.min.y, 1.0f) << "both stand on one baseline";
  const glm::vec2 preferred = text.PreferredSize();
  EXPECT_FLOAT_EQ(preferred.y, LineHeight(40.0f));
  EXPECT_FLOAT_EQ(preferred.x, layout.size.x);
}

TEST_F(TextWidgetTest, PreferredSizeIsUnwrappedOrWrappedAtTheWidthAsked) {
  // The rectangle is far too small on purpose: a preferred size that took it into account would
  // come out wrong.
  auto& text = MakeText("aaa bbb ccc", {10.0f, 10.0f});
  EXPECT_EQ(text.PreferredSize(), glm::vec2(Width("aaa bbb ccc"), LineHeight()));
  // The width returned is that of the widest line, not the width asked for, so the extra unit does
  // not appear in it.
  EXPECT_EQ(text.PreferredSize(Width("aaa bbb") + 1.0f), glm::vec2(Width("aaa bbb"), 2 * LineHeight()));
  text.SetText("aaa");
  EXPECT_EQ(text.PreferredSize(), glm::vec2(Width("aaa"), LineHeight())) << "a new text is measured anew";
}

TEST_F(TextWidgetTest, BestFitShrinksToTheLargestSizeThatFitsDownToTheMinimum) {
  // Measured at the full size, so the factors in the table say roughly how far the text must
  // shrink.
  const float wide = Width("Tägliche Herausforderungen");
  struct Case {
    const char* what;
    glm::vec2 rect;
    bool wrap;
    float minimum;
    bool shrinks, overflows;
  };
  // On one line, 0.8 of the width calls for about size 16, while 0.3 would call for about 6, which
  // the minimum of 10 forbids, so the text shrinks and still overflows. Two lines in 1.5 line
  // heights need about three quarters of the size.
  const Case cases[] = {
      {"room to spare: the full size", {wide + 10.0f, 40.0f}, false, 0.0f, false, false},
      {"a line too wide: smaller", {wide * 0.8f, 40.0f}, false, 0.0f, true, false},
      {"far too wide: stops at the minimum and says so", {wide * 0.3f, 40.0f}, false, 10.0f, true, true},
      {"wraps onto two lines first", {wide * 0.7f, 2.2f * LineHeight()}, true, 0.0f, false, false},
      {"two lines too low: smaller", {wide * 0.7f, 1.5f * LineHeight()}, true, 0.0f, true, false},
      {"a word wider than a line: smaller, never broken", {Width("Herausforderungen") * 0.9f, 200.0f}, true, 0.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& text = MakeText("Tägliche Herausforderungen", c.rect);
    text.wrap = c.wrap;
    text.bestFit = true;
    text.minFontSize = c.minimum;
    const float shown = text.ShownFontSize();
    EXPECT_EQ(shown < kSize, c.shrinks) << shown;
    EXPECT_EQ(text.Overflows(), c.overflows) << shown;
    if (c.minimum > 0.0f) {
      EXPECT_GE(shown, c.minimum);
    }
    if (!c.overflows) {
      // The glyphs stay inside the rectangle, and one pixel more would not have fitted.
      EXPECT_LE(text.Layout().size.x, c.rect.x + 0.5f);
      EXPECT_LE(text.Layout().size.y, c.rect.y + 0.5f);
      if (c.shrinks) {
        // A minimum one above the shown size rules out the size just found. If the text now
        // overflows, nothing larger would have fitted. This comes after the layout checks because
        // it changes the layout.
        text.minFontSize = shown + 1.0f;
        EXPECT_TRUE(text.Overflows()) << "the largest size that fits was taken";
      }
    }
    // Without best fit the same text keeps its size and reports the overflow.
    text.bestFit = false;
    EXPECT_EQ(text.ShownFontSize(), kSize);
    // Compared with shrinks, not overflows: at full size the text is too big in exactly the cases
    // where best fit had to make it smaller.
    EXPECT_EQ(text.Overflows(), c.shrinks);
  }
}

TEST_F(TextWidgetTest, BestFitScalesSizeTagsAlong) {
  auto& text = MakeText("ab <size=40>cd</size>", {10.0f, 200.0f});
  text.wrap = false;
  text.bestFit = true;
  text.minFontSize = 5.0f;
  // Room for "cd" at 40 plus half of "ab " at 20, which is less than the full text needs, so some
  // shrinking is forced. The width of 10 given above is only a placeholder.
  text.Rect().sizeDelta.x = (Width("ab ") + 2.0f * RegularFont().Measure("cd", 40).x) / 2.0f;
  const float shown = text.ShownFontSize();
  EXPECT_LT(shown, kSize);
  EXPECT_FALSE(text.Overflows());
  EXPECT_LE(text.Layout().size.x, text.Rect().sizeDelta.x + 0.5f) << "the larger run shrank as well";
}

TEST_F(TextWidgetTest, LinksAreFoundUnderTheirGlyphsLineByLine) {
  auto& text = MakeText("<link=one>first</link> plain <link=two>second link</link>",
                        {Width("first plain second") + 2.0f, 200.0f});
  const auto& layout = text.Layout();
  // Two links but three areas: the second link breaks across lines and gets one area on each.
  ASSERT_EQ(layout.links.size(), 3u);
  EXPECT_EQ(layout.links[0].second, "one");
  EXPECT_EQ(layout.links[1].second, "two");
  EXPECT_EQ(layout.links[2].second, "two");
  EXPECT_GT(layout.links[1].first.min.y, layout.links[2].first.min.y) << "the second half on the next line";

  ASSERT_EQ(layout.glyphs.size(), 20u);
  // Goes through the kept layout by reference, which works because nothing the layout depends on
  // changes during the lookups.
  const auto at = [&](size_t glyph) { return ScreenAt(text, Box(layout.glyphs[glyph]).Center()); };
  EXPECT_EQ(text.FindLinkAt(at(2)), "one");
  // Visible letters run first 0-4, plain 5-9, second 10-15, link 16-19, so 7 is in the unlinked
  // word.
  EXPECT_EQ(text.FindLinkAt(at(7)), std::nullopt) << "plain";
  EXPECT_EQ(text.FindLinkAt(at(12)), "two");
  EXPECT_EQ(text.FindLinkAt(at(19)), "two") << "link, on the second line";
  // One unit behind the text and one below the top edge: still inside the rectangle, so the link's
  // area must end with its letters.
  EXPECT_EQ(text.FindLinkAt(ScreenAt(text, {Width("first plain second") + 1.0f, 199.0f})), std::nullopt)
      << "past the end of the line";
}

TEST_F(TextWidgetTest, ABoldFaceFallsBackToTheRegularOneWithoutComplaint) {
  std::filesystem::copy_file(std::string(kFontDir) + "DejaVuSans.ttf", ContentDir() / "fonts" / "Solo.ttf");
  auto& text = MakeText("<b>x</b>", {100.0f, 100.0f});
  text.font = "fonts/Solo";
  EXPECT_EQ(text.Layout().glyphs.size(), 1u);
  // Checked first, since two null faces would also compare equal below.
  ASSERT_NE(text.Fonts(0), nullptr);
  EXPECT_EQ(text.Fonts(1), text.Fonts(0));
  // The bold file is looked for by name, but its absence must not show up in the log.
  EXPECT_FALSE(log.Contains("Solo-Bold"));
}

TEST_F(TextWidgetTest, AMissingFontIsLoggedOncePerWidgetAndShowsNothing) {
  auto& first = MakeText("hello", {100.0f, 100.0f});
  auto& second = MakeText("world", {100.0f, 100.0f});
  for (auto* text : {&first, &second}) {
    text->font = "fonts/Nowhere";
    // Nine calls for each widget that each need the font; only the first failure may reach the
    // log.
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(text->Layout().glyphs.empty());
      EXPECT_EQ(text->Layout().size, glm::vec2(0.0f));
      EXPECT_EQ(text->PreferredSize(), glm::vec2(0.0f));
    }
    EXPECT_EQ(text->Fonts(0), nullptr);
    EXPECT_EQ(text->Fonts(1), nullptr);
    // The middle of the screen, where the widget lies, so the empty answer comes from the empty
    // layout and not from a miss.
    EXPECT_EQ(text->FindLinkAt({400.0f, 300.0f}), std::nullopt);
  }
  EXPECT_EQ(log.Count("has no font"), 2u);
  first.font = "fonts/DejaVuSans";
  EXPECT_EQ(first.Layout().glyphs.size(), 5u) << "a font that exists shows the text again";
}

TEST_F(TextWidgetTest, EveryChangeOfWhatTheLayoutDependsOnRebuildsIt) {
  // A fingerprint of a layout: what a stale layout would keep.
  const auto print = [](const platform::TextWidgetLayout& layout) {
    std::vector<float> values{layout.size.x, layout.size.y, static_cast<float>(layout.glyphs.size())};
    for (const auto& glyph : layout.glyphs) {
      for (const glm::vec2& corner : glyph.corners) values.insert(values.end(), {corner.x, corner.y});
      // Green alone stands for the colour, as only a change to red, whose green is 0, has to be
      // seen.
      values.insert(values.end(), {glyph.uvBottomLeft.x, glyph.uvBottomLeft.y, glyph.uvTopRight.y, glyph.color.g,
                                   static_cast<float>(glyph.face)});
    }
    return values;
  };
  struct Change {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture and must reach the
    // canvas through the widget.
    void (*apply)(platform::TextWidget&);
  };
  const Change changes[] = {
      {"text", [](platform::TextWidget& t) { t.SetText("<b>ab</b> cd\neg"); }},
      {"font size", [](platform::TextWidget& t) { t.fontSize = 25.0f; }},
      {"colour", [](platform::TextWidget& t) { t.color = kRed; }},
      {"alignment", [](platform::TextWidget& t) { t.alignment = platform::TextAnchor::LowerRight; }},
      {"wrapping", [](platform::TextWidget& t) { t.wrap = false; }},
      {"rectangle", [](platform::TextWidget& t) { t.Rect().sizeDelta.x = 300.0f; }},
      {"line spacing", [](platform::TextWidget& t) { t.lineSpacing = 1.5f; }},
      {"rich text off", [](platform::TextWidget& t) { t.richText = false; }},
      {"font", [](platform::TextWidget& t) { t.font = "fonts/DejaVuSans-Bold"; }},
      {"canvas scale",
       [](platform::TextWidget& t) {
         auto& scaler = t.Rect().GetCanvas()->Object().AddComponent<platform::CanvasScaler>();
         scaler.scaleMode = platform::CanvasScaler::ScaleMode::ConstantPixelSize;
         scaler.scaleFactor = 1.5f;
       }},
  };
  for (const Change& change : changes) {
    // A new widget for every row, so changes do not add up. The width holds "ab" but not "ab cd",
    // so wrapping, line spacing and alignment all have something to act on.
    auto& text = MakeText("<b>ab</b> cd\nef", {Width("ab") + 4.0f, 200.0f});
    const auto before = print(text.Layout());
    EXPECT_EQ(print(text.Layout()), before) << "nothing changed";
    change.apply(text);
    EXPECT_NE(print(text.Layout()), before) << change.what;
    World().Destroy(text.Object());
    // The canvas is shared by all rows, so a scaler left on it would change the starting layout of
    // a row after it.
    if (auto* scaler = canvasObject->GetComponent<platform::CanvasScaler>()) World().Destroy(*scaler);
  }
}

TEST_F(TextWidgetTest, AGrownAtlasGivesTheKeptLayoutFreshTextureCoordinates) {
  auto& text = MakeText("Mosaro", {400.0f, 100.0f});
  // A copy, because the later call refreshes the glyphs in place of the old ones.
  const auto first = text.Layout().glyphs.at(0);
  platform::Font& font = *text.Fonts(0);
  const int heightBefore = font.Atlas().Height();
  // Someone else fills the shared atlas until it grows.
  for (int size = 60; font.Atlas().Height() == heightBefore && size < 400; size += 20) {
    // Each new size needs its own glyph images, so the atlas fills up; the loop ends as soon as it
    // grows, or after size 380.
    font.Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ", size);
  }
  // Without growth the old coordinates would still be right and the checks below would prove
  // nothing.
  ASSERT_GT(font.Atlas().Height(), heightBefore);
  const auto& again = text.Layout().glyphs.at(0);
  // The same pixel row is a smaller fraction of a taller atlas: row 64 is 0.25 of 256 but 0.125 of
  // 512.
  EXPECT_NE(again.uvBottomLeft.y, first.uvBottomLeft.y);
  EXPECT_FLOAT_EQ((again.uvBottomLeft.y - again.uvTopRight.y) * font.Atlas().Height(), Box(again).Height());
}
}  // namespace widgets_text_test
