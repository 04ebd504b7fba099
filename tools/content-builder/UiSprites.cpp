#include "UiSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Painter.h"
#include "Palette.h"
#include "Shapes.h"

namespace contentbuilder {
namespace {

// Drawing happens at twice the final size; points are in final pixels from the picture's
// centre, y up, so one drawing pixel is half a unit.
constexpr float kPx = 0.5f;
const Vec2 kLight = Vec2{-0.3f, 0.954f};  // towards the light: above, a little from the left
constexpr Rgba kShadow = Hex(0x3A2A1A);
constexpr Rgba kWhite = Hex(0xFFFFFF);
constexpr Rgba kWarmLine = Hex(0x9C8466);  // outlines of ivory parts
constexpr Rgba kInk = Hex(0x4A3A2A);       // outlines of the icons

class UiCanvas {
 public:
  UiCanvas(int width, int height) : image_(width * 2, height * 2), width_(width), height_(height) {}

  void ForEach(const std::function<void(Vec2, Rgba&)>& paint) {
    for (int y = 0; y < image_.Height(); ++y) {
      for (int x = 0; x < image_.Width(); ++x) {
        const Vec2 p{(static_cast<float>(x) + 0.5f) * kPx - static_cast<float>(width_) * 0.5f,
                     static_cast<float>(height_) * 0.5f - (static_cast<float>(y) + 0.5f) * kPx};
        paint(p, image_.At(x, y));
      }
    }
  }
  Image Finish() const;

 private:
  Image image_;
  int width_;
  int height_;
};

// Clear pixels take the colour of their nearest drawn neighbours, so that filtering the picture
// (and its smaller mipmap levels) does not pull a dark fringe in from the clear surroundings.
Image UiBleed(Image image) {
  const int w = image.Width();
  const int h = image.Height();
  std::vector<char> coloured(static_cast<size_t>(w) * static_cast<size_t>(h));
  bool any = false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool drawn = image.At(x, y).a > 0.0f;
      coloured[static_cast<size_t>(y * w + x)] = drawn ? 1 : 0;
      any = any || drawn;
    }
  }
  if (!any) return image;
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<char> next = coloured;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (coloured[static_cast<size_t>(y * w + x)]) continue;
        Rgba sum;
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !coloured[static_cast<size_t>(ny * w + nx)]) continue;
            const Rgba& c = image.At(nx, ny);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0.0f};
            ++count;
          }
        }
        if (count == 0) continue;
        const float k = 1.0f / static_cast<float>(count);
        image.At(x, y) = {sum.r * k, sum.g * k, sum.b * k, 0.0f};
        next[static_cast<size_t>(y * w + x)] = 1;
        changed = true;
      }
    }
    coloured.swap(next);
  }
  return image;
}

Image UiCanvas::Finish() const { return UiBleed(image_.Downsampled(2)); }

// How one raised (or, with a negative rim, sunken) shape is shaded.
struct UiLook {
  Rgba top, bottom;     // the fill's vertical gradient, from y = span down to y = -span
  float span = 32.0f;
  Rgba outline = kWarmLine;
  float outlineWidth = 2.0f;
  Rgba edge{};           // the fill darkens towards this near the outline
  float edgeAmount = 0.0f;
  float edgeDepth = 10.0f;
  float rim = 0.0f;      // light along edges facing the light, shade along the others
  float rimWidth = 3.0f;
  float gloss = 0.0f;    // a brighter upper part, above glossFrom
  float glossFrom = 0.0f;
  Rgba shadowColor = kShadow;  // a soft copy of the shape under it
  float shadow = 0.0f;
  Vec2 shadowOffset{0.0f, -2.0f};
  float shadowBlur = 3.0f;
};

float UiShadow(const Field& shape, Vec2 p, const UiLook& look) {
  return look.shadow * (1.0f - SmoothStep(-look.shadowBlur, look.shadowBlur, shape(p - look.shadowOffset)));
}

void UiPaint(UiCanvas& canvas, const Field& shape, const UiLook& look) {
  canvas.ForEach([&](Vec2 p, Rgba& c) {
    if (look.shadow > 0.0f) c = OverStraight(c, look.shadowColor, UiShadow(shape, p, look));
    const float d = shape(p);
    const float outer = Coverage(d, kPx);
    if (outer <= 0.0f) return;
    c = OverStraight(c, look.outline, outer);
    const float fillCoverage = Coverage(d + look.outlineWidth, kPx);
    if (fillCoverage <= 0.0f) return;

    const float inside = -d - look.outlineWidth;
    Rgba fill = Mix(look.top, look.bottom, std::clamp((look.span - p.y) / (2.0f * look.span), 0.0f, 1.0f));
    if (look.edgeAmount > 0.0f) fill = Mix(fill, look.edge, look.edgeAmount * (1.0f - SmoothStep(0.0f, look.edgeDepth, inside)));
    if (look.rim != 0.0f) {
      const float e = 0.25f;
      const Vec2 n{shape(p + Vec2{e, 0.0f}) - shape(p - Vec2{e, 0.0f}), shape(p + Vec2{0.0f, e}) - shape(p - Vec2{0.0f, e})};
      const float length = Length(n);
      if (length > 1e-6f) {
        const float facing = Dot(n * (1.0f / length), kLight);
        const float k = 1.0f - SmoothStep(0.0f, look.rimWidth, inside);
        const float amount = facing * k * look.rim;
        fill = amount > 0.0f ? Mix(fill, kWhite, amount) : Mix(fill, Scaled(fill, 0.62f), -amount);
      }
    }
    if (look.gloss > 0.0f) {
      fill = Mix(fill, kWhite, look.gloss * SmoothStep(look.glossFrom - 2.5f, look.glossFrom + 2.5f, p.y) * SmoothStep(0.5f, 3.0f, inside));
    }
    fill.a = 1.0f;
    c = OverStraight(c, fill, fillCoverage);
  });
}

// ---- panels and buttons ----

// The ivory ceramic of the panels, lit from above with a soft shadow below.
UiLook UiIvoryLook() {
  UiLook look;
  look.top = kIvoryLight;
  look.bottom = kIvory;
  look.span = 60.0f;
  look.edge = kIvoryShade;
  look.edgeAmount = 0.85f;
  look.edgeDepth = 14.0f;
  look.rim = 0.55f;
  look.shadow = 0.28f;
  return look;
}

UiSprite UiPanel() {
  UiCanvas canvas(128, 128);
  UiPaint(canvas, [](Vec2 p) { return sdf::RoundBox(p - Vec2{0.0f, 1.0f}, {60.0f, 60.0f}, 30.0f); }, UiIvoryLook());
  return {"panel", canvas.Finish(), {40, 40, 40, 40}};
}

// The panel's ivory with a small tail at the lower left. The body's sides run straight between
// the slice borders and the tail lies wholly inside the lower-left corner (x < -24, y < -24), so
// slicing stretches the body and keeps the tail as drawn.
UiSprite UiSpeechBubble() {
  UiCanvas canvas(128, 128);
  const auto shape = [](Vec2 p) {
    const float body = sdf::RoundBox(p - Vec2{0.0f, 5.0f}, {60.0f, 56.0f}, 22.0f);
    // Two corners inside the body, the tip below and to the left of it.
    const Vec2 tail[] = {{-42.0f, -40.0f}, {-30.0f, -46.0f}, {-53.0f, -59.0f}};
    return sdf::Union(body, sdf::Polygon(p, tail) - 1.5f);
  };
  UiPaint(canvas, shape, UiIvoryLook());
  return {"speech_bubble", canvas.Finish(), {40, 40, 40, 40}};
}

UiSprite UiPanelHeader() {
  const Suit& sapphire = Suits()[1];
  UiCanvas canvas(128, 64);
  UiLook look;
  look.top = Mix(sapphire.light, sapphire.base, 0.35f);
  look.bottom = Mix(sapphire.base, sapphire.dark, 0.2f);
  look.span = 28.0f;
  look.outline = sapphire.dark;
  look.rim = 0.35f;
  look.gloss = 0.14f;
  look.glossFrom = 3.0f;
  look.shadow = 0.3f;
  UiPaint(canvas, [](Vec2 p) { return sdf::RoundBox(p - Vec2{0.0f, 1.0f}, {60.0f, 28.0f}, 20.0f); }, look);
  return {"panel_header", canvas.Finish(), {28, 28, 28, 28}};
}

// A button's face stands on a darker lip; pressed, it sinks onto it.
UiSprite UiButton(bool pressed) {
  const Suit& amber = ButtonGold();
  UiCanvas canvas(128, 64);
  constexpr float kRadius = 16.0f;
  const float faceY = pressed ? 0.0f : 4.0f;
  const auto lip = [](Vec2 p) { return sdf::RoundBox(p - Vec2{0.0f, -1.0f}, {60.0f, 24.0f}, kRadius); };
  const auto whole = [&](Vec2 p) { return sdf::Union(lip(p), sdf::RoundBox(p - Vec2{0.0f, faceY}, {60.0f, 24.0f}, kRadius)); };
  // The shadow of the whole button, so that its sides run straight wherever the button's do.
  UiLook shade;
  shade.shadow = pressed ? 0.2f : 0.3f;
  shade.shadowOffset = {0.0f, pressed ? -1.0f : -2.0f};
  canvas.ForEach([&](Vec2 p, Rgba& c) { c = OverStraight(c, shade.shadowColor, UiShadow(whole, p, shade)); });
  UiLook side;
  side.top = side.bottom = Mix(amber.base, amber.dark, 0.55f);
  side.outline = amber.dark;
  UiPaint(canvas, lip, side);

  UiLook face;
  face.top = pressed ? amber.base : amber.light;
  face.bottom = pressed ? Mix(amber.base, amber.dark, 0.3f) : amber.base;
  face.span = 24.0f;
  face.outline = amber.dark;
  face.rim = pressed ? 0.2f : 0.4f;
  face.gloss = pressed ? 0.05f : 0.16f;
  face.glossFrom = faceY + 4.0f;
  UiPaint(canvas, [faceY](Vec2 p) { return sdf::RoundBox(p - Vec2{0.0f, faceY}, {60.0f, 24.0f}, kRadius); }, face);
  return {pressed ? "button_pressed" : "button", canvas.Finish(), {24, 24, 24, 24}};
}

// ---- slider and toggle parts ----

UiSprite UiSliderTrack() {
  UiCanvas canvas(64, 32);
  UiLook look;
  look.top = Hex(0xC9BBA3);
  look.bottom = Hex(0xDDD2BF);
  look.span = 10.0f;
  look.outlineWidth = 1.5f;
  look.rim = -0.7f;  // sunken: shaded along its top, lit along its bottom
  look.rimWidth = 6.0f;
  look.shadowColor = kWhite;  // a light lip under the groove
  look.shadow = 0.55f;
  look.shadowOffset = {0.0f, -1.5f};
  look.shadowBlur = 0.75f;
  UiPaint(canvas, [](Vec2 p) { return sdf::RoundBox(p, {30.0f, 10.0f}, 7.0f); }, look);
  return {"slider_track", canvas.Finish(), {14, 14, 14, 14}};
}

UiSprite UiSliderFill() {
  const Suit& jade = Suits()[2];
  UiCanvas canvas(64, 32);
  UiLook look;
  look.top = jade.light;
  look.bottom = Mix(jade.base, jade.dark, 0.25f);
  look.span = 8.0f;
  look.outline = jade.dark;
  look.outlineWidth = 1.5f;
  look.rim = 0.3f;
  look.rimWidth = 2.5f;
  look.gloss = 0.22f;
  look.glossFrom = 1.0f;
  UiPaint(canvas, [](Vec2 p) { return sdf::RoundBox(p, {28.0f, 8.0f}, 6.0f); }, look);
  return {"slider_fill", canvas.Finish(), {14, 14, 14, 14}};
}

UiSprite UiSliderHandle() {
  UiCanvas canvas(64, 64);
  UiLook look;
  look.top = kIvoryLight;
  look.bottom = kIvoryShade;
  look.span = 22.0f;
  look.outline = Hex(0x8A7458);
  look.rim = 0.5f;
  look.gloss = 0.2f;
  look.glossFrom = 8.0f;
  look.shadow = 0.35f;
  look.shadowOffset = {0.0f, -3.0f};
  UiPaint(canvas, [](Vec2 p) { return sdf::Circle(p - Vec2{0.0f, 2.0f}, 22.0f); }, look);
  // A shallow dimple in the middle of the knob.
  UiLook dimple;
  dimple.top = kIvoryShade;
  dimple.bottom = kIvoryLight;
  dimple.span = 9.0f;
  dimple.outline = Mix(kIvoryShade, Hex(0x8A7458), 0.5f);
  dimple.outlineWidth = 1.0f;
  dimple.rim = -0.35f;
  dimple.rimWidth = 3.0f;
  UiPaint(canvas, [](Vec2 p) { return sdf::Circle(p - Vec2{0.0f, 2.0f}, 9.0f); }, dimple);
  return {"slider_handle", canvas.Finish(), {0, 0, 0, 0}};
}

// The box a toggle's checkmark sits in: a sunken ivory well.
UiSprite UiToggleBackground() {
  UiCanvas canvas(64, 64);
  UiLook look;
  look.top = kIvory;
  look.bottom = kIvoryLight;
  look.span = 27.0f;
  look.edge = kIvoryShade;
  look.edgeAmount = 0.6f;
  look.edgeDepth = 6.0f;
  look.rim = -0.7f;
  look.rimWidth = 8.0f;
  look.shadowColor = kWhite;
  look.shadow = 0.6f;
  look.shadowOffset = {0.0f, -1.5f};
  look.shadowBlur = 0.75f;
  UiPaint(canvas, [](Vec2 p) { return sdf::RoundBox(p - Vec2{0.0f, 1.0f}, {27.0f, 27.0f}, 12.0f); }, look);
  return {"toggle_bg", canvas.Finish(), {20, 20, 20, 20}};
}

// ---- plain shapes and icons ----

UiSprite UiCircle() {
  UiCanvas canvas(64, 64);
  canvas.ForEach([](Vec2 p, Rgba& c) { c = OverStraight(c, kWhite, Coverage(sdf::Circle(p, 30.0f), kPx)); });
  return {"circle", canvas.Finish(), {0, 0, 0, 0}};
}

UiSprite UiWhite() {
  Image image(4, 4, kWhite);
  return {"white", image, {0, 0, 0, 0}};
}

// White fading in from the top edge to the bottom one, smoothly: a tinted shade over the lower
// part of a screen without the steps that stacked strips would show.
UiSprite UiVerticalGradient() {
  constexpr int kHeight = 256;
  Image image(4, kHeight, kWhite);
  for (int y = 0; y < kHeight; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(kHeight - 1);
    for (int x = 0; x < 4; ++x) image.At(x, y).a = t * t * (3.0f - 2.0f * t);
  }
  return {"gradient_v", image, {0, 0, 0, 0}};
}

// White with a dark outline and a soft shadow straight below, so a tint colours it and it reads
// on light and dark grounds alike; the shadow falling straight down keeps mirrored icons mirrors.
UiSprite UiIcon(const char* name, const Field& shape) {
  UiCanvas canvas(64, 64);
  UiLook look;
  look.top = kWhite;
  look.bottom = Hex(0xE6DDCE);
  look.span = 18.0f;
  look.outline = kInk;
  look.outlineWidth = 2.5f;
  look.rim = 0.2f;
  look.rimWidth = 2.0f;
  look.shadow = 0.35f;
  look.shadowOffset = {0.0f, -2.0f};
  look.shadowBlur = 2.0f;
  UiPaint(canvas, shape, look);
  return {name, canvas.Finish(), {0, 0, 0, 0}};
}

float UiCheck(Vec2 p) {
  const Vec2 q = p - Vec2{0.0f, -1.5f};
  return sdf::Union(sdf::Segment(q, {-19.0f, 1.0f}, {-7.0f, -12.0f}), sdf::Segment(q, {-7.0f, -12.0f}, {19.0f, 15.0f})) - 5.5f;
}

float UiCross(Vec2 p) {
  return sdf::Union(sdf::Segment(p, {-14.0f, -14.0f}, {14.0f, 14.0f}), sdf::Segment(p, {-14.0f, 14.0f}, {14.0f, -14.0f})) - 5.5f;
}

// A chevron pointing left.
float UiChevron(Vec2 p) {
  return sdf::Union(sdf::Segment(p, {8.0f, -16.0f}, {-8.0f, 0.0f}), sdf::Segment(p, {-8.0f, 0.0f}, {8.0f, 16.0f})) - 6.0f;
}

// A chevron pointing down, for drop-down lists.
float UiDropdownChevron(Vec2 p) { return UiChevron({p.y, p.x}); }

// A hand pointing up: the index finger raised above a fist of folded fingers, the thumb out to
// the left, a short wrist below.
float UiHand(Vec2 p) {
  const float finger = sdf::Segment(p, {-4.0f, -2.0f}, {-4.0f, 21.0f}) - 5.5f;
  const float fist = sdf::RoundBox(p - Vec2{3.0f, -10.0f}, {12.5f, 11.5f}, 6.0f);
  const float knuckles = sdf::Union(sdf::Circle(p - Vec2{5.5f, 0.5f}, 4.5f), sdf::Circle(p - Vec2{12.0f, -1.0f}, 4.0f));
  const float thumb = sdf::Segment(p, {-6.0f, -13.0f}, {-14.5f, -4.0f}) - 4.5f;
  const float wrist = sdf::RoundBox(p - Vec2{3.0f, -23.5f}, {9.0f, 5.0f}, 2.0f);
  return sdf::Union(sdf::Union(finger, fist), sdf::Union(sdf::Union(knuckles, thumb), wrist));
}

// A five-pointed star (the collection's stars, tinted gold).
float UiStar(Vec2 p) { return sdf::Star(p - Vec2{0.0f, -1.0f}, 5, 27.0f, 0.48f) - 1.5f; }

// A clock face: a ring with two hands.
float UiClock(Vec2 p) {
  const float ring = sdf::Ring(sdf::Circle(p, 21.0f), 4.0f);
  const float hands = sdf::Union(sdf::Segment(p, {0.0f, 0.0f}, {0.0f, 13.0f}), sdf::Segment(p, {0.0f, 0.0f}, {9.0f, -5.0f})) - 3.0f;
  return sdf::Union(ring, hands);
}

// Two rounded bars.
float UiPause(Vec2 p) {
  return sdf::Union(sdf::RoundBox(p - Vec2{-9.0f, 0.0f}, {5.5f, 17.0f}, 3.0f), sdf::RoundBox(p - Vec2{9.0f, 0.0f}, {5.5f, 17.0f}, 3.0f));
}

// A house: a roof over a body with a door cut out.
float UiHome(Vec2 p) {
  const Vec2 roof[] = {{-22.0f, 2.0f}, {0.0f, 22.0f}, {22.0f, 2.0f}};
  const float house = sdf::Union(sdf::Polygon(p, roof) - 1.5f, sdf::RoundBox(p - Vec2{0.0f, -9.0f}, {14.0f, 12.0f}, 2.0f));
  return sdf::Subtract(house, sdf::RoundBox(p - Vec2{0.0f, -14.0f}, {4.5f, 7.5f}, 1.5f));
}

// A light bulb: a round glass over a screwed base (the hint).
float UiBulb(Vec2 p) {
  const float glass = sdf::Union(sdf::Circle(p - Vec2{0.0f, 7.0f}, 15.0f), sdf::RoundBox(p - Vec2{0.0f, -6.0f}, {7.5f, 6.0f}, 2.0f));
  const float base = sdf::Union(sdf::RoundBox(p - Vec2{0.0f, -16.5f}, {7.5f, 2.2f}, 1.5f),
                                sdf::RoundBox(p - Vec2{0.0f, -22.0f}, {5.0f, 2.0f}, 1.5f));
  return sdf::Union(glass, base);
}

// An arrow turning back (undo): three quarters of a ring, its head at the left end pointing down.
float UiUndo(Vec2 p) {
  const Vec2 centre{3.0f, -1.0f};
  const float ring = sdf::Ring(sdf::Circle(p - centre, 14.0f), 3.5f);
  const float arc = sdf::Subtract(ring, sdf::RoundBox(p - (centre + Vec2{-12.0f, -12.0f}), {12.0f, 12.0f}, 0.0f));
  const Vec2 head[] = {{-20.5f, -1.0f}, {-1.5f, -1.0f}, {-11.0f, -13.0f}};
  return sdf::Union(arc, sdf::Polygon(p, head) - 1.0f);
}

// A gear: a ring of eight rounded teeth round a disc with a hole.
float UiGear(Vec2 p) {
  float teeth = 1e9f;
  for (int i = 0; i < 8; ++i) {
    const Vec2 q = Rotate(p, -static_cast<float>(i) * 0.785398f);
    teeth = sdf::Union(teeth, sdf::RoundBox(q - Vec2{0.0f, 20.0f}, {5.5f, 6.5f}, 1.5f));
  }
  return sdf::Subtract(sdf::Union(sdf::Circle(p, 17.0f), teeth), sdf::Circle(p, 7.5f));
}

// A cup on a stem and a foot, with two handles.
float UiTrophy(Vec2 p) {
  const Vec2 cup[] = {{-15.0f, 20.0f}, {15.0f, 20.0f}, {10.0f, 2.0f}, {-10.0f, 2.0f}};
  const float bowl = sdf::Union(sdf::Polygon(p, cup) - 1.5f, sdf::Circle(p - Vec2{0.0f, 3.0f}, 9.5f));
  const float handles = sdf::Union(sdf::Ring(sdf::Circle(p - Vec2{-15.0f, 12.0f}, 5.5f), 2.2f),
                                   sdf::Ring(sdf::Circle(p - Vec2{15.0f, 12.0f}, 5.5f), 2.2f));
  const float stem = sdf::RoundBox(p - Vec2{0.0f, -9.0f}, {3.0f, 6.0f}, 1.0f);
  const float foot = sdf::RoundBox(p - Vec2{0.0f, -18.0f}, {12.0f, 3.5f}, 1.5f);
  return sdf::Union(sdf::Union(bowl, handles), sdf::Union(stem, foot));
}

// A podium of three steps, the middle one highest.
float UiPodium(Vec2 p) {
  const float middle = sdf::RoundBox(p - Vec2{0.0f, -4.0f}, {8.0f, 18.0f}, 1.5f);
  const float left = sdf::RoundBox(p - Vec2{-17.0f, -10.0f}, {8.0f, 12.0f}, 1.5f);
  const float right = sdf::RoundBox(p - Vec2{17.0f, -14.0f}, {8.0f, 8.0f}, 1.5f);
  return sdf::Union(middle, sdf::Union(left, right));
}

// ---- achievement badges: a coloured disc with a white symbol ----

float UiBolt(Vec2 p) {
  const Vec2 bolt[] = {{4.0f, 22.0f}, {-12.0f, -2.0f}, {-1.0f, -2.0f}, {-5.0f, -22.0f}, {12.0f, 4.0f}, {1.0f, 4.0f}};
  return sdf::Polygon(p, bolt) - 1.0f;
}
float UiChevrons(Vec2 p, int count) {
  float d = 1e9f;
  for (int i = 0; i < count; ++i) {
    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * 11.0f;
    d = sdf::Union(d, UiChevron({-(p.x - x), p.y * 1.1f}));
  }
  return d;
}
float UiTiles(Vec2 p) {
  float d = 1e9f;
  for (int i = 0; i < 3; ++i) d = sdf::Union(d, sdf::RoundBox(p - Vec2{-12.0f + 12.0f * i, -6.0f + 6.0f * i}, {6.0f, 9.0f}, 2.0f));
  return d;
}
float UiLeaf(Vec2 p) {
  const Vec2 q = Rotate(p, 0.6f);
  return sdf::Union(sdf::Vesica(q, 20.0f, 12.0f), sdf::Segment(p, {-4.0f, -6.0f}, {-13.0f, -19.0f}) - 2.0f);
}
float UiGem(Vec2 p) {
  const Vec2 gem[] = {{-16.0f, 6.0f}, {-8.0f, 15.0f}, {8.0f, 15.0f}, {16.0f, 6.0f}, {0.0f, -18.0f}};
  return sdf::Polygon(p, gem) - 1.0f;
}
float UiGemsWild(Vec2 p) {
  return sdf::Union(UiGem((p - Vec2{-5.0f, -3.0f}) * 1.25f) / 1.25f, sdf::Star(p - Vec2{13.0f, 13.0f}, 4, 9.0f, 0.35f));
}
float UiFlag(Vec2 p) {
  const Vec2 cloth[] = {{-9.0f, 20.0f}, {16.0f, 12.0f}, {-9.0f, 3.0f}};
  return sdf::Union(sdf::Segment(p, {-11.0f, -20.0f}, {-11.0f, 20.0f}) - 2.5f, sdf::Polygon(p, cloth) - 1.0f);
}
float UiTwoDiscs(Vec2 p) {
  return sdf::Union(sdf::Circle(p - Vec2{-8.0f, 0.0f}, 11.0f), sdf::Ring(sdf::Circle(p - Vec2{9.0f, 0.0f}, 11.0f), 3.0f));
}
float UiCube(Vec2 p) {
  const float hexagon = sdf::RegularPolygon(p, 6, 20.0f);
  const float edges = sdf::Union(sdf::Union(sdf::Segment(p, {0.0f, 0.0f}, {0.0f, -20.0f}), sdf::Segment(p, {0.0f, 0.0f}, {17.3f, 10.0f})),
                                 sdf::Segment(p, {0.0f, 0.0f}, {-17.3f, 10.0f})) - 1.8f;
  return sdf::Subtract(hexagon, edges);
}
float UiMoonStar(Vec2 p) {
  return sdf::Union(sdf::Moon(p - Vec2{-4.0f, 0.0f}, 17.0f, {9.0f, 5.0f}, 14.0f), sdf::Star(p - Vec2{12.0f, 10.0f}, 5, 7.0f, 0.45f));
}
float UiSwords(Vec2 p) {
  const float blades = sdf::Union(sdf::Segment(p, {-15.0f, -15.0f}, {15.0f, 17.0f}), sdf::Segment(p, {15.0f, -15.0f}, {-15.0f, 17.0f})) - 2.5f;
  const float guards = sdf::Union(sdf::Segment(p, {-15.0f, -5.0f}, {-5.0f, -15.0f}), sdf::Segment(p, {15.0f, -5.0f}, {5.0f, -15.0f})) - 2.5f;
  return sdf::Union(blades, guards);
}
float UiCalendar(Vec2 p) {
  const float sheet = sdf::Subtract(sdf::RoundBox(p - Vec2{0.0f, -2.0f}, {18.0f, 17.0f}, 3.0f), sdf::RoundBox(p - Vec2{0.0f, -6.0f}, {13.0f, 9.0f}, 1.5f));
  const float rings = sdf::Union(sdf::RoundBox(p - Vec2{-8.0f, 17.0f}, {2.5f, 5.0f}, 1.2f), sdf::RoundBox(p - Vec2{8.0f, 17.0f}, {2.5f, 5.0f}, 1.2f));
  return sdf::Union(sdf::Union(sheet, rings), sdf::RoundBox(p - Vec2{-5.0f, -6.0f}, {3.5f, 3.5f}, 1.0f));
}
float UiArrowUp(Vec2 p) {
  const Vec2 head[] = {{-16.0f, 2.0f}, {0.0f, 21.0f}, {16.0f, 2.0f}};
  return sdf::Union(sdf::Polygon(p, head) - 1.0f, sdf::RoundBox(p - Vec2{0.0f, -9.0f}, {6.0f, 12.0f}, 1.5f));
}
float UiHourglass(Vec2 p) {
  const Vec2 top[] = {{-14.0f, 19.0f}, {14.0f, 19.0f}, {0.0f, 0.0f}};
  const Vec2 bottom[] = {{0.0f, 0.0f}, {14.0f, -19.0f}, {-14.0f, -19.0f}};
  return sdf::Union(sdf::Polygon(p, top), sdf::Polygon(p, bottom)) - 1.5f;
}
float UiMedal(Vec2 p) {
  const Vec2 ribbon[] = {{-12.0f, 21.0f}, {-3.0f, 21.0f}, {6.0f, 2.0f}, {-3.0f, 2.0f}};
  const Vec2 ribbon2[] = {{12.0f, 21.0f}, {3.0f, 21.0f}, {-6.0f, 2.0f}, {3.0f, 2.0f}};
  const float disc = sdf::Subtract(sdf::Circle(p - Vec2{0.0f, -7.0f}, 13.0f), sdf::Star(p - Vec2{0.0f, -7.5f}, 5, 8.0f, 0.45f));
  return sdf::Union(disc, sdf::Union(sdf::Polygon(p, ribbon), sdf::Polygon(p, ribbon2)) - 0.5f);
}
float UiHeartSymbol(Vec2 p) { return sdf::Heart(p - Vec2{0.0f, 2.0f}, 19.0f); }

struct BadgeLook {
  const char* name;
  uint32_t colour;
  float (*symbol)(Vec2);
};

UiSprite UiBadge(const BadgeLook& badge) {
  constexpr float kSize = 64.0f;
  constexpr float kScale = 80.0f / kSize;  // the symbols are drawn on a grid of 80 units across
  UiCanvas canvas(static_cast<int>(kSize), static_cast<int>(kSize));
  const Rgba colour = Hex(badge.colour);
  UiLook disc;
  // Flat fills: the badges are many, and flat colours keep their pictures small.
  disc.top = colour;
  disc.bottom = colour;
  disc.span = 29.0f;
  disc.outline = Mix(colour, kShadow, 0.55f);
  disc.outlineWidth = 2.5f;
  disc.shadow = 0.35f;
  disc.shadowOffset = {0.0f, -2.0f};
  disc.shadowBlur = 2.0f;
  UiPaint(canvas, [](Vec2 p) { return sdf::Circle(p, 29.0f); }, disc);
  UiLook symbol;
  symbol.top = kWhite;
  symbol.bottom = kWhite;
  symbol.span = 18.0f;
  symbol.outline = Mix(colour, kShadow, 0.6f);
  symbol.outlineWidth = 2.0f;
  const auto shape = badge.symbol;
  UiPaint(canvas, [shape](Vec2 p) { return shape(p * kScale) / kScale; }, symbol);
  return {std::string("achievements/") + badge.name, canvas.Finish(), {0, 0, 0, 0}};
}

// One badge per achievement, in the enumeration's order; colours by kind (endless blue,
// relaxation green, score orange, collection violet, daily teal, medals their metals).
const BadgeLook kBadges[] = {
    {"Consistency", 0x3E74C8, UiTiles},
    {"Tranquility", 0x4FA35A, UiLeaf},
    {"LightningMatch", 0xE08A1E, UiBolt},
    {"TimeTileTiger", 0xD0603A, UiClock},
    {"GemsGoneWild", 0x3E74C8, UiGemsWild},
    {"Nimble", 0xE08A1E, [](Vec2 p) { return UiChevrons(p, 2); }},
    {"Supersonic", 0xE08A1E, [](Vec2 p) { return UiChevrons(p, 3); }},
    {"HighFive", 0x3E74C8, UiStar},
    {"Milestone", 0x8A5CC2, UiFlag},
    {"BackToBack", 0xE08A1E, UiTwoDiscs},
    {"Gemologist", 0xC24F8A, UiGem},
    {"ForcedPerspective", 0x8A5CC2, UiCube},
    {"AstroLogical", 0x8A5CC2, UiMoonStar},
    {"Success", 0x2E9E9A, UiCheck},
    {"Challenger", 0x2E9E9A, UiSwords},
    {"Marathon", 0x2E9E9A, UiCalendar},
    {"CameToPlay", 0x2E9E9A, UiHeartSymbol},
    {"SkyHigh", 0x8A5CC2, UiArrowUp},
    {"RightOnTime", 0x8A5CC2, UiHourglass},
    {"NightOwl", 0x4B4F9E, [](Vec2 p) { return sdf::Moon(p, 19.0f, {9.0f, 6.0f}, 15.0f); }},
    {"GoForTheBronze", 0xB0703A, UiMedal},
    {"GoForTheSilver", 0x9AA4B0, UiMedal},
    {"GoForTheGold", 0xD9A521, UiMedal},
};

}  // namespace

std::vector<UiSprite> BuildUiSprites() {
  std::vector<UiSprite> sprites;
  sprites.push_back(UiPanel());
  sprites.push_back(UiSpeechBubble());
  sprites.push_back(UiPanelHeader());
  sprites.push_back(UiButton(false));
  sprites.push_back(UiButton(true));
  sprites.push_back(UiCircle());
  sprites.push_back(UiIcon("checkmark", UiCheck));
  sprites.push_back(UiIcon("arrow_left", UiChevron));
  sprites.push_back(UiIcon("arrow_right", [](Vec2 p) { return UiChevron({-p.x, p.y}); }));
  sprites.push_back(UiIcon("close", UiCross));
  sprites.push_back(UiIcon("star", UiStar));
  sprites.push_back(UiIcon("clock", UiClock));
  sprites.push_back(UiIcon("pause", UiPause));
  sprites.push_back(UiIcon("home", UiHome));
  sprites.push_back(UiIcon("hand", UiHand));
  sprites.push_back(UiIcon("dropdown_arrow", UiDropdownChevron));
  sprites.push_back(UiSliderTrack());
  sprites.push_back(UiSliderFill());
  sprites.push_back(UiSliderHandle());
  sprites.push_back(UiToggleBackground());
  sprites.push_back(UiWhite());
  sprites.push_back(UiVerticalGradient());
  sprites.push_back(UiIcon("gear", UiGear));
  sprites.push_back(UiIcon("bulb", UiBulb));
  sprites.push_back(UiIcon("undo", UiUndo));
  sprites.push_back(UiIcon("trophy", UiTrophy));
  sprites.push_back(UiIcon("podium", UiPodium));
  for (const BadgeLook& badge : kBadges) sprites.push_back(UiBadge(badge));
  return sprites;
}

}  // namespace contentbuilder
