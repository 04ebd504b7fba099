/*
 * Turns a string, optionally with rich text tags, into positioned glyphs, underlines and link
 * areas. Markup is cut into tokens, opening and closing tags are paired, and the result becomes
 * runs of text that share one look; the widget then picks faces and a size, has Font lay the runs
 * out in pixels and converts the result to canvas units. Nothing is pushed when a setting changes:
 * layout and measurement are cached with a key of their inputs, compared on each request. The
 * faces have to be loaded before the code that reads them directly, so the public queries go
 * through LoadFaces first.
 */
#include "platform/widgets/TextWidget.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/content/Resources.h"
#include "platform/widgets/Canvas.h"

namespace platform {
namespace {

// ---- rich text markup ----

enum class RichTagKind { B, I, U, Color, Size, Link };

// One stretch of plain text or one recognised tag. raw is a view into the markup, so tokens must
// not outlive the string they were cut from.
struct RichToken {
  std::string_view raw;  // the text as written (the whole tag for tags)
  bool isTag = false;
  bool closing = false;
  RichTagKind kind = RichTagKind::B;
  Color color{1.0f};
  float size = 0.0f;
  std::string link;
  bool matched = false;  // an opening tag with its closing tag, or the other way round
  // Index of the other tag of the pair in the token list; meaningful only while matched is true.
  size_t partner = 0;
};

// The size test comes first because std::equal reads as many characters from b as a has. The casts
// matter too: std::tolower is undefined for negative char values, which bytes of non-ASCII text
// can be.
bool RichEqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Strips one pair of surrounding quotes. A lone quote character is shorter than two and stays as
// it is, instead of counting as both the opening and the closing one.
std::string_view RichUnquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

// Reads two hex digits per channel, with alpha staying 1 when only six are given: "FF8000" gives
// 255/255, 128/255 and 0. out is written only after every channel has parsed, so a failure leaves
// it untouched.
bool RichParseHex(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t c = 0; c < hex.size() / 2; ++c) {
    unsigned value = 0;
    const char* first = hex.data() + c * 2;
    auto [end, error] = std::from_chars(first, first + 2, value, 16);
    // Checking the end as well refuses a pair such as "1G", where from_chars succeeds after one
    // digit.
    if (error != std::errc() || end != first + 2) return false;
    channels[c] = static_cast<float>(value) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

bool RichParseColor(std::string_view value, Color& out) {
  if (!value.empty() && value.front() == '#') return RichParseHex(value.substr(1), out);
  struct Named {
    std::string_view name;
    Color color;
  };
  static const Named kNamed[] = {
      {"white", {1.0f, 1.0f, 1.0f, 1.0f}},  {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
      {"red", {1.0f, 0.0f, 0.0f, 1.0f}},    {"green", {0.0f, 1.0f, 0.0f, 1.0f}},
      {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},   {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
      {"orange", {1.0f, 0.5f, 0.0f, 1.0f}}, {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},
  };
  for (const Named& named : kNamed) {
    if (RichEqualsNoCase(value, named.name)) {
      out = named.color;
      return true;
    }
  }
  return false;
}

// Accepts a positive number that fills the whole value, so "24px" is refused. from_chars also
// reads "inf" and "nan", hence the finite test. Zero must not pass, since TextRunSize takes a run
// size of 0 as having no size tag.
bool RichParseSize(std::string_view value, float& out) {
  float size = 0.0f;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(size) || size <= 0.0f) return false;
  out = size;
  return true;
}

// The tag between '<' and '>' (both excluded), or none when it is not one we know.
bool RichParseTag(std::string_view inner, RichToken& token) {
  // May leave token partly filled when it returns false, so the caller has to drop the token then.
  // Nothing is trimmed: a space inside the brackets makes the name unknown.
  token.closing = !inner.empty() && inner.front() == '/';
  if (token.closing) inner.remove_prefix(1);
  const size_t equals = inner.find('=');
  const std::string_view name = inner.substr(0, equals);
  const bool hasValue = equals != std::string_view::npos;
  const std::string_view value = hasValue ? RichUnquote(inner.substr(equals + 1)) : std::string_view();

  static const std::pair<std::string_view, RichTagKind> kNames[] = {
      {"b", RichTagKind::B},         {"i", RichTagKind::I},       {"u", RichTagKind::U},
      {"color", RichTagKind::Color}, {"size", RichTagKind::Size}, {"link", RichTagKind::Link},
  };
  const auto known = std::find_if(std::begin(kNames), std::end(kNames),
                                  [&](const auto& entry) { return RichEqualsNoCase(name, entry.first); });
  if (known == std::end(kNames)) return false;
  token.kind = known->second;
  const bool needsValue = token.kind == RichTagKind::Color || token.kind == RichTagKind::Size || token.kind == RichTagKind::Link;
  // Closing tags and b, i and u must come without a value, so "</color=red>" and "<b=1>" are not
  // tags and stay visible as text.
  if (token.closing || !needsValue) return !hasValue;
  if (!hasValue) return false;
  switch (token.kind) {
    case RichTagKind::Color: return RichParseColor(value, token.color);
    case RichTagKind::Size: return RichParseSize(value, token.size);
    case RichTagKind::Link:
      token.link = std::string(value);
      // An empty id is refused because an empty link string in a run means that it has no link.
      return !token.link.empty();
    default: return false;
  }
}

// Scans once and moves textStart only past recognised tags, so anything else joins the text around
// it. In "a<3 <b>x" the first '<' meets another '<' before any '>', the scan resumes there, and
// the tokens are "a<3 ", "<b>" and "x".
std::vector<RichToken> RichTokenize(std::string_view markup) {
  std::vector<RichToken> tokens;
  size_t textStart = 0;
  const auto flushText = [&](size_t end) {
    if (end <= textStart) return;
    RichToken text;
    text.raw = markup.substr(textStart, end - textStart);
    tokens.push_back(std::move(text));
  };
  size_t i = 0;
  while (i < markup.size()) {
    if (markup[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = markup.find_first_of("<>", i + 1);
    if (close == std::string_view::npos || markup[close] == '<') {
      i = close == std::string_view::npos ? markup.size() : close;
      continue;  // no tag: the '<' stays text
    }
    RichToken tag;
    if (!RichParseTag(markup.substr(i + 1, close - i - 1), tag)) {
      // textStart stays where it was, so the unknown tag is later flushed as part of the
      // surrounding text.
      i = close + 1;
      continue;
    }
    flushText(i);
    tag.isTag = true;
    tag.raw = markup.substr(i, close + 1 - i);
    tokens.push_back(std::move(tag));
    i = close + 1;
    textStart = i;
  }
  flushText(markup.size());
  return tokens;
}

// Pairs each closing tag with the latest open tag of its kind; what stays unpaired is text.
void RichMatch(std::vector<RichToken>& tokens) {
  std::vector<size_t> open;
  for (size_t t = 0; t < tokens.size(); ++t) {
    RichToken& token = tokens[t];
    if (!token.isTag) continue;
    if (!token.closing) {
      open.push_back(t);
      continue;
    }
    // The search runs from the newest open tag backwards and does not demand proper nesting. In
    // "<b>x<i>y</b>z</i>" the "</b>" skips the open i and pairs with b, which makes x bold, y bold
    // and italic, and z italic.
    const auto opener = std::find_if(open.rbegin(), open.rend(), [&](size_t o) { return tokens[o].kind == token.kind; });
    if (opener == open.rend()) continue;
    token.matched = tokens[*opener].matched = true;
    token.partner = *opener;
    tokens[*opener].partner = t;
    // base() of a reverse iterator points one element further on, so the step by one is needed to
    // erase the opener itself. Once erased it cannot be paired a second time.
    open.erase(std::next(opener).base());
  }
}

}  // namespace

// Walks the tokens with a list of the open tags and emits text in the look they add up to. The
// runs own copies of their text, so they may outlive the markup.
std::vector<RichTextRun> ParseRichText(std::string_view markup, const Color& baseColor) {
  std::vector<RichToken> tokens = RichTokenize(markup);
  RichMatch(tokens);

  std::vector<RichTextRun> runs;
  std::vector<size_t> active;  // open tags in force, oldest first
  const auto look = [&] {
    RichTextRun run;
    run.color = baseColor;
    // Later tags overwrite earlier ones, so the innermost colour, size or link wins, and the outer
    // one returns once the inner tag is closed.
    for (size_t t : active) {
      const RichToken& tag = tokens[t];
      switch (tag.kind) {
        case RichTagKind::B: run.bold = true; break;
        case RichTagKind::I: run.italic = true; break;
        case RichTagKind::U: run.underline = true; break;
        case RichTagKind::Color: run.color = tag.color; break;
        case RichTagKind::Size: run.size = tag.size; break;
        case RichTagKind::Link: run.link = tag.link; break;
      }
    }
    return run;
  };
  const auto append = [&](std::string_view text) {
    if (text.empty()) return;
    RichTextRun run = look();
    if (!runs.empty()) {
      RichTextRun& last = runs.back();
      // Text with an unchanged look extends the last run. An unmatched "</b>" in "a</b>c" thus
      // gives one run holding exactly that text, not three.
      if (run.color == last.color && run.bold == last.bold && run.italic == last.italic &&
          run.underline == last.underline && run.size == last.size && run.link == last.link) {
        last.text.append(text);
        return;
      }
    }
    run.text = std::string(text);
    runs.push_back(std::move(run));
  };

  for (size_t t = 0; t < tokens.size(); ++t) {
    const RichToken& token = tokens[t];
    if (!token.isTag || !token.matched) {
      append(token.raw);
    } else if (!token.closing) {
      active.push_back(t);
    } else {
      // The find cannot miss: RichMatch pairs a closing tag with an opener before it and uses each
      // opener once, so the opener is still in the list.
      active.erase(std::find(active.begin(), active.end(), token.partner));
    }
  }
  return runs;
}

// ---- the widget ----

namespace {

constexpr float kTextItalicLean = 0.2f;  // horizontal shift per unit of height above the baseline

// The size a run is set in when the widget's text is set at `size` (size tags scale along).
float TextRunSize(const TextWidget& widget, const RichTextRun& run, float size) {
  // A run size is written relative to fontSize. With fontSize 20, a run of size 30 shown at a
  // fitted size of 10 is set at 15.
  if (run.size <= 0.0f) return size;
  return widget.fontSize > 0.0f ? run.size * size / widget.fontSize : run.size;
}

// The runs in the faces and pixel sizes they are set in.
std::vector<TextRun> TextFontRuns(const TextWidget& widget, const std::vector<RichTextRun>& runs, float size) {
  // The output has one entry per run in the same order, which lets Build use a quad's source as an
  // index into runs. The font pointers are raw; faces_ keeps the fonts alive.
  std::vector<TextRun> out;
  out.reserve(runs.size());
  for (const RichTextRun& run : runs) {
    out.push_back({widget.Fonts(run.bold ? 1 : 0).get(), run.text, widget.PixelSize(TextRunSize(widget, run, size))});
  }
  return out;
}

// Half a pixel of slack: rounding never makes a text overflow.
constexpr float kTextFitSlack = 0.5f;

float TextAnchorX(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

// 1 when the text hangs from the top, 0.5 centred, 0 standing on the bottom.
float TextAnchorY(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 1.0f;
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    default: return 0.0f;
  }
}

}  // namespace

// Only stores the text. The next Layout or PreferredSize sees that it differs from the cached key
// and computes again.
void TextWidget::SetText(std::string text) { text_ = std::move(text); }

// Loads the faces once per font name. The name is recorded before loading, so a missing font is
// not looked for again on each call, only after font changes.
void TextWidget::LoadFaces() const {
  if (facesLoaded_ && facesFor_ == font) return;
  // A new name may be missing as well and gets a warning of its own.
  if (facesFor_ != font) missingLogged_ = false;
  facesLoaded_ = true;
  facesFor_ = font;
  Resources& content = Resources::Current();
  faces_[0] = content.LoadFont(font);
  faces_[1] = nullptr;
  if (faces_[0]) {
    const std::string bold = font + "-Bold";
    if (content.Locate(bold, {".ttf", ""})) faces_[1] = content.LoadFont(bold);
    // Without a bold file both slots hold the regular face, so bold runs still show and face 1 is
    // null only when face 0 is.
    if (!faces_[1]) faces_[1] = faces_[0];
  } else if (!missingLogged_) {
    missingLogged_ = true;
    log::Warning("Text '{}' has no font: '{}' is missing, so it shows nothing", Object().Name(), font);
  }
}

std::shared_ptr<Font> TextWidget::Fonts(int face) const {
  LoadFaces();
  return faces_[face == 1 ? 1 : 0];
}

// Pixels per canvas unit. It is 1 without a canvas and also for a zero, negative or non-finite
// factor, because Build, FittedSize and PreferredSize divide by it.
float TextWidget::CanvasScale() const {
  const Canvas* canvas = Rect().GetCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

// Rounds to whole pixels between 1 and 4096: size 14 at scale 1.5 gives 21.
int TextWidget::PixelSize(float size) const {
  const float pixels = std::round(size * CanvasScale());
  // Written as a negation so that NaN also ends up as 1. The range tests come before the cast,
  // since converting an out-of-range float to int is undefined.
  if (!(pixels >= 1.0f)) return 1;
  return pixels > 4096.0f ? 4096 : static_cast<int>(pixels);
}

// With richText off, the whole text becomes one run and tags show as written. Empty text gives no
// runs either way, which the layout code treats as nothing to draw.
std::vector<RichTextRun> TextWidget::Runs() const {
  if (richText) return ParseRichText(text_, color);
  std::vector<RichTextRun> runs;
  if (!text_.empty()) {
    runs.emplace_back();
    runs.back().text = text_;
    runs.back().color = color;
  }
  return runs;
}

// Compares every input of the layout with those it was built from. A new setting that changes the
// layout has to be added here and to the key filled in Layout, or the old glyphs stay on screen.
bool TextWidget::LayoutIsCurrent(float scale, const glm::vec2& rectSize) const {
  if (!layoutKey_) return false;
  const Key& key = *layoutKey_;
  // Glyphs hold atlas coordinates, so a new atlas generation calls for a rebuild even when nothing
  // in the widget has changed. A missing face counts as 0.
  const auto generation = [&](int face) { return faces_[face] ? faces_[face]->Atlas().Generation() : 0; };
  return key.text == text_ && key.font == font && key.fontSize == fontSize && key.lineSpacing == lineSpacing &&
         key.scale == scale && key.alignment == static_cast<int>(alignment) && key.wrap == wrap &&
         key.richText == richText && key.bestFit == bestFit && key.minFontSize == minFontSize && key.rectSize == rectSize && key.color == color &&
         key.generations[0] == generation(0) && key.generations[1] == generation(1);
}

const TextWidgetLayout& TextWidget::Layout() {
  // Has to come before LayoutIsCurrent, which reads faces_ directly and would otherwise compare
  // the generations of the previous font.
  LoadFaces();
  const float scale = CanvasScale();
  const glm::vec2 rectSize = Rect().LocalRect().Size();
  if (LayoutIsCurrent(scale, rectSize)) return layout_;

  const std::vector<RichTextRun> runs = Runs();
  shownSize_ = bestFit ? FittedSize(runs, scale, rectSize) : fontSize;
  layout_ = Build(runs, shownSize_, scale, rectSize);
  // Tested at the size actually shown, so with bestFit this is true only if even the chosen size
  // does not fit. Without a font or text nothing overflows.
  overflows_ = faces_[0] && !runs.empty() && !FitsAt(runs, shownSize_, rectSize * scale);
  Key key;
  key.text = text_;
  key.font = font;
  key.fontSize = fontSize;
  key.lineSpacing = lineSpacing;
  key.scale = scale;
  key.alignment = static_cast<int>(alignment);
  key.wrap = wrap;
  key.richText = richText;
  key.bestFit = bestFit;
  key.minFontSize = minFontSize;
  key.rectSize = rectSize;
  key.color = color;
  // After the build: drawing its glyphs may have grown the atlases.
  for (int face = 0; face < 2; ++face) key.generations[face] = faces_[face] ? faces_[face]->Atlas().Generation() : 0;
  layoutKey_ = std::move(key);
  return layout_;
}

// Brings the layout up to date first, because shownSize_ is set only there.
float TextWidget::ShownFontSize() {
  Layout();
  return shownSize_;
}

bool TextWidget::Overflows() {
  Layout();
  return overflows_;
}

// size is in canvas units but area is in pixels. A wrap width of 0 stands for no wrapping, so a
// rectangle without width is measured as single unwrapped lines.
bool TextWidget::FitsAt(const std::vector<RichTextRun>& runs, float size, const glm::vec2& area) const {
  if (!faces_[0] || runs.empty()) return true;
  const std::vector<TextRun> fontRuns = TextFontRuns(*this, runs, size);
  const bool wraps = wrap && area.x > 0.0f;
  const glm::vec2 needed = Font::MeasureRuns(fontRuns, wraps ? area.x : 0.0f, lineSpacing);
  if (needed.y > area.y + kTextFitSlack || needed.x > area.x + kTextFitSlack) return false;
  // Unwrapped lines were measured at full length, so the width test above has already covered
  // them.
  if (!wraps) return true;
  // Wrapping never breaks a word: the widest word has to fit a line on its own.
  for (size_t r = 0; r < runs.size(); ++r) {
    std::string_view rest = runs[r].text;
    while (!rest.empty()) {
      const size_t space = rest.find_first_of(" \t\r\n");
      const std::string_view word = rest.substr(0, space);
      if (!word.empty()) {
        const glm::vec2 wordSize = Font::MeasureRuns({{fontRuns[r].font, word, fontRuns[r].pixelSize}}, 0.0f, lineSpacing);
        if (wordSize.x > area.x + kTextFitSlack) return false;
      }
      if (space == std::string_view::npos) break;
      rest.remove_prefix(space + 1);
    }
  }
  return true;
}

// Keeps the full size if it fits, else searches whole pixel sizes by halving. With fontSize 20, no
// minimum, scale 1 and 15 the largest that fits, the range is 12 to 19: 16 fails, 14 fits, 15
// fits, and 15 is returned.
float TextWidget::FittedSize(const std::vector<RichTextRun>& runs, float scale, const glm::vec2& rectSize) const {
  const glm::vec2 area = rectSize * scale;
  if (FitsAt(runs, fontSize, area)) return fontSize;
  // Without a minimum the text may shrink to 60 percent. The outer min keeps a minimum above
  // fontSize from enlarging the text.
  const float smallest = std::min(fontSize, minFontSize > 0.0f ? minFontSize : fontSize * 0.6f);
  // The largest whole pixel size that fits, between the smallest and the full size.
  int low = std::max(1, static_cast<int>(std::round(smallest * scale)));
  // The full size has just failed, so the search starts one pixel below it.
  int high = PixelSize(fontSize) - 1;
  // From here on low is a size known to fit, which the loop preserves. If even that fails, the
  // smallest size is used and the text overflows.
  if (high < low || !FitsAt(runs, static_cast<float>(low) / scale, area)) return smallest;
  while (low < high) {
    // Rounds up so the range always shrinks: with low 14 and high 15, rounding down would try 14
    // again forever.
    const int middle = (low + high + 1) / 2;
    if (FitsAt(runs, static_cast<float>(middle) / scale, area)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return static_cast<float>(low) / scale;
}

// Needs the faces loaded. Returns an empty layout without a font or text.
TextWidgetLayout TextWidget::Build(const std::vector<RichTextRun>& runs, float size, float scale, const glm::vec2& rectSize) {
  TextWidgetLayout out;
  if (!faces_[0] || runs.empty()) return out;
  const float maxWidth = wrap && rectSize.x > 0.0f ? rectSize.x * scale : 0.0f;
  const TextLayout text = Font::LayoutRuns(TextFontRuns(*this, runs, size), maxWidth, lineSpacing);
  if (text.lines.empty()) return out;

  // Everything below is in pixels from the rectangle's lower-left corner until the last step.
  const glm::vec2 area = rectSize * scale;
  // With an area 100 high and text 40 high, top is 100 for upper, 70 for middle and 40 for lower
  // anchors. Rounding starts the text on a whole pixel.
  const float top = std::round(area.y - (area.y - text.size.y) * (1.0f - TextAnchorY(alignment)));
  const float alignX = TextAnchorX(alignment);
  std::vector<float> lineX(text.lines.size());
  // Each line is aligned by its own width: 80 centred in 200 starts at 60. A centred line wider
  // than the area gets a negative start and sticks out on both sides.
  for (size_t n = 0; n < lineX.size(); ++n) lineX[n] = std::round((area.x - text.lineWidths[n]) * alignX);
  const float toCanvas = 1.0f / scale;

  out.glyphs.reserve(text.quads.size());
  for (const GlyphQuad& quad : text.quads) {
    const RichTextRun& run = runs[static_cast<size_t>(quad.source)];
    const size_t line = static_cast<size_t>(quad.line);
    const float baseline = top + text.lines[line].baseline;
    const glm::vec2 low{lineX[line] + quad.position.x, top + quad.position.y};
    const glm::vec2 high = low + quad.size;
    float leanLow = 0.0f;
    float leanHigh = 0.0f;
    if (run.italic) {
      // The shift is measured from the baseline, so points on it stay put: 20 pixels above moves 4
      // to the right, and parts below it move left.
      leanLow = kTextItalicLean * (low.y - baseline);
      leanHigh = kTextItalicLean * (high.y - baseline);
    }
    TextGlyph glyph;
    // Corners run counter-clockwise from the lower left; both corners of an edge share one shift,
    // so top and bottom stay level.
    glyph.corners[0] = glm::vec2(low.x + leanLow, low.y) * toCanvas;
    glyph.corners[1] = glm::vec2(high.x + leanLow, low.y) * toCanvas;
    glyph.corners[2] = glm::vec2(high.x + leanHigh, high.y) * toCanvas;
    glyph.corners[3] = glm::vec2(low.x + leanHigh, high.y) * toCanvas;
    glyph.uvBottomLeft = quad.uvBottomLeft;
    glyph.uvTopRight = quad.uvTopRight;
    glyph.color = run.color;
    glyph.face = run.bold ? 1 : 0;
    out.glyphs.push_back(glyph);
  }

  for (const TextSpan& span : text.spans) {
    const RichTextRun& run = runs[static_cast<size_t>(span.source)];
    const size_t line = static_cast<size_t>(span.line);
    const float x0 = lineX[line] + span.left;
    const float x1 = lineX[line] + span.right;
    if (run.underline) {
      const float pixels = static_cast<float>(PixelSize(TextRunSize(*this, run, size)));
      // Both measures scale with the run's own pixel size but never drop under one pixel. At 20
      // pixels the line is 1 thick and starts 2 below the baseline; at 40 it is 2 thick and starts
      // 4 below.
      const float gap = std::max(1.0f, std::round(pixels * 0.1f));
      const float thickness = std::max(1.0f, std::round(pixels * 0.06f));
      const float y1 = top + text.lines[line].baseline - gap;
      out.underlines.push_back(platform::Rect{glm::vec2(x0, y1 - thickness) * toCanvas, glm::vec2(x1, y1) * toCanvas});
      out.underlineColors.push_back(run.color);
    }
    if (!run.link.empty()) {
      const float lineTop = top + text.lines[line].top;
      const platform::Rect area{glm::vec2(x0, lineTop - text.lines[line].height) * toCanvas, glm::vec2(x1, lineTop) * toCanvas};
      // Pieces of one link next to each other on a line (a bold word inside it) make one area.
      auto& links = out.links;
      // Besides the same id, the pieces must touch exactly and share the line's top. A link that
      // wraps therefore gets a separate area on each line.
      if (!links.empty() && links.back().second == run.link && links.back().first.max.x == area.min.x &&
          links.back().first.max.y == area.max.y) {
        links.back().first.max.x = area.max.x;
        links.back().first.min.y = std::min(links.back().first.min.y, area.min.y);
      } else {
        links.emplace_back(area, run.link);
      }
    }
  }
  out.size = text.size * toCanvas;
  return out;
}

// Colour, alignment, the wrap setting and the rectangle are absent because they do not affect the
// measured size.
bool TextWidget::MeasureIsCurrent(float scale, float width) const {
  if (!measureKey_) return false;
  const MeasureKey& key = *measureKey_;
  return key.text == text_ && key.font == font && key.fontSize == fontSize && key.lineSpacing == lineSpacing &&
         key.scale == scale && key.width == width && key.richText == richText;
}

// The size the text takes at the full fontSize, wrapped at width, in canvas units. It ignores
// bestFit and the current rectangle. Measuring happens in pixels: width 100 at scale 2 wraps at
// 200, and the result is halved.
glm::vec2 TextWidget::PreferredSize(float width) {
  LoadFaces();
  const float scale = CanvasScale();
  // Zero, negative and NaN widths all become 0, meaning unwrapped. This comes before the cache
  // test so that they share one key and NaN, which never equals itself, cannot defeat it.
  if (!(width > 0.0f)) width = 0.0f;
  if (MeasureIsCurrent(scale, width)) return measured_;
  const std::vector<RichTextRun> runs = Runs();
  measured_ = faces_[0] && !runs.empty() ? Font::MeasureRuns(TextFontRuns(*this, runs, fontSize), width * scale, lineSpacing) / scale
                                         : glm::vec2(0.0f);
  measureKey_ = MeasureKey{text_, font, fontSize, lineSpacing, scale, width, richText};
  return measured_;
}

// Returns a copy of the id, which stays valid when the layout is rebuilt. The layout is refreshed
// first, so the areas match the current text and rectangle.
std::optional<std::string> TextWidget::FindLinkAt(const glm::vec2& screen) {
  const TextWidgetLayout& layout = Layout();
  if (layout.links.empty()) return std::nullopt;
  const RectTransform& rect = Rect();
  // Link areas count from the rectangle's lower-left corner, while local points count from the
  // transform's origin. With a local minimum of (-50, -20), the local point (0, 0) becomes (50,
  // 20).
  const glm::vec2 point = rect.ScreenToLocal(screen) - rect.LocalRect().min;
  for (const auto& [area, id] : layout.links) {
    if (area.Contains(point)) return id;
  }
  return std::nullopt;
}

}  // namespace platform
