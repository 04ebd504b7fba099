#pragma once
// Text on the interface: UTF-8, a TTF font from the content, a size in canvas units, a colour,
// one of nine alignments inside the rectangle, wrapping at the rectangle's width, and rich text.
//
// Rich text tags (when richText is set): <b>…</b> (the font's bold face, "<font>-Bold", or the
// regular face when there is none), <i>…</i> (slanted), <u>…</u> (underlined),
// <color=#RRGGBB> or <color=#RRGGBBAA> or <color=name>…</color> (white, black, red, green, blue,
// yellow, orange, grey), <size=N>…</size> (N canvas units), <link="id">…</link> or
// <link=id>…</link>. Tags nest; a tag that is not one of these, is not closed, or closes a tag that
// is not open is shown as written.
//
// Best fit: a text that does not fit its rectangle at fontSize is set at the largest size down to
// minFontSize at which it does (wrapped at the rectangle's width when wrap is set, without breaking
// a word). Size tags scale with it. At minFontSize it is set as it comes, and Overflows() says so.
//
// Glyphs are drawn at the pixel size the canvas scale asks for, so text stays crisp on every
// screen; the layout is kept and rebuilt only when the text, its look, the rectangle, the canvas
// scale or the font's atlas changed.
#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Font.h"
#include "platform/widgets/Graphic.h"

namespace platform {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct RichTextRun {
  std::string text;  // UTF-8, tags removed
  Color color{1.0f};
  bool bold = false;
  bool italic = false;
  bool underline = false;
  float size = 0.0f;  // 0: the widget's size
  std::string link;   // empty: not a link
  bool operator==(const RichTextRun&) const = default;
};

// The runs of a marked-up text: consecutive text with the same look is one run; a run without a
// colour tag has baseColor.
std::vector<RichTextRun> ParseRichText(std::string_view markup, const Color& baseColor);

struct TextGlyph {
  // Corners of the glyph quad in canvas units, relative to the lower-left corner of the widget's
  // rectangle (italic glyphs lean: the top edge is shifted right). Order: lower-left,
  // lower-right, upper-right, upper-left.
  glm::vec2 corners[4];
  glm::vec2 uvBottomLeft{0.0f};
  glm::vec2 uvTopRight{0.0f};
  Color color{1.0f};   // the run's colour (before the widget's tint and group alpha)
  int face = 0;        // 0 regular, 1 bold: which of Fonts() drew it
};

struct TextWidgetLayout {
  std::vector<TextGlyph> glyphs;
  // Underlines as thin rectangles (same units as the glyphs), with their colours.
  std::vector<Rect> underlines;
  std::vector<Color> underlineColors;
  // The area of each link's glyphs, line by line (a link broken over two lines has two rects).
  std::vector<std::pair<Rect, std::string>> links;
  // The size of the laid-out text in canvas units.
  glm::vec2 size{0.0f};
};

class TextWidget : public Graphic {
 public:
  std::string font = "fonts/DejaVuSans";  // content path
  float fontSize = 32.0f;                 // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1.0f;
  bool bestFit = false;
  float minFontSize = 0.0f;  // for best fit; 0: 60 % of fontSize

  const std::string& Text() const { return text_; }
  void SetText(std::string text);

  // The regular and the bold face (either may be none when the font is missing: the text is
  // then laid out as empty and a missing font is logged once).
  std::shared_ptr<Font> Fonts(int face) const;
  // The glyph pixel size used for the current canvas scale.
  int PixelSize(float size) const;

  // The laid-out text for the current rectangle.
  const TextWidgetLayout& Layout();
  // The font size the laid-out text is set in (fontSize, or smaller when best fit shrank it).
  float ShownFontSize();
  // Whether the laid-out text runs out of its rectangle (or breaks a word to stay inside it).
  bool Overflows();
  // The size the text needs: unwrapped, or wrapped at the given width when it is > 0.
  glm::vec2 PreferredSize(float width = 0.0f);
  // The link under a screen point, if any.
  std::optional<std::string> FindLinkAt(const glm::vec2& screen);

 private:
  std::string text_;
  TextWidgetLayout layout_;
  // What the kept layout was made for.
  struct Key {
    std::string text, font;
    float fontSize = 0, lineSpacing = 0, scale = 0;
    int alignment = 0;
    bool wrap = false, richText = false, bestFit = false;
    float minFontSize = 0;
    glm::vec2 rectSize{0.0f};
    Color color{0.0f};
    uint64_t generations[2] = {0, 0};
    bool operator==(const Key&) const = default;
  };
  std::optional<Key> layoutKey_;

  // The faces loaded for `font` (reloaded when it changes).
  mutable std::shared_ptr<Font> faces_[2];
  mutable std::string facesFor_;
  mutable bool facesLoaded_ = false;
  mutable bool missingLogged_ = false;
  // The last PreferredSize answer and what it was for.
  struct MeasureKey {
    std::string text, font;
    float fontSize = 0, lineSpacing = 0, scale = 0, width = 0;
    bool richText = false;
    bool operator==(const MeasureKey&) const = default;
  };
  std::optional<MeasureKey> measureKey_;
  glm::vec2 measured_{0.0f};
  float shownSize_ = 0.0f;
  bool overflows_ = false;

  void LoadFaces() const;
  float CanvasScale() const;
  bool LayoutIsCurrent(float scale, const glm::vec2& rectSize) const;
  bool MeasureIsCurrent(float scale, float width) const;
  std::vector<RichTextRun> Runs() const;
  // Whether the runs set at `size` fit a rectangle of `area` pixels.
  bool FitsAt(const std::vector<RichTextRun>& runs, float size, const glm::vec2& area) const;
  float FittedSize(const std::vector<RichTextRun>& runs, float scale, const glm::vec2& rectSize) const;
  TextWidgetLayout Build(const std::vector<RichTextRun>& runs, float size, float scale, const glm::vec2& rectSize);
};

}  // namespace platform
