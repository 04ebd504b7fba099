#pragma once
// The colour variant: the ordinary rules on a style set whose tiles are told apart by colour.
// The month data gives its configuration the coloured style set. A coloured set has one colour
// per face 0, 1, 2 ... (the game's own has twelve), so the puzzle's tile kinds are handed
// those faces in turn: two kinds never share a colour, whatever faces the puzzle names.
#include <optional>

#include "challenges/DailyGameMode.h"

namespace Velonti::Mosaro {

class ColorTintGameModeInfo : public DailyGameModeInfo {
 public:
  static constexpr const char* kTypeName = "ColorTintGameModeInfo";
  DailyChallengeType Type() const override { return DailyChallengeType::ColorTint; }
  const char* TypeName() const override { return kTypeName; }
  std::unique_ptr<BasicGameMode> CreateGameMode(platform::SceneGraph& world) override;
};

class ColorTintGameMode : public DailyGameMode {
 public:
  // The colours of the game's coloured style set; a puzzle with more kinds repeats colours.
  static constexpr int kColorCount = 12;

  explicit ColorTintGameMode(ColorTintGameModeInfo& info);
  platform::Handle<ColorTintGameModeInfo> gameInfo;

  // The daily next puzzle with its kinds' faces renumbered 0, 1, 2 ... in kind order (kinds
  // naming the same face keep sharing one; time tiles keep theirs).
  const Xml::Level* GetNextLevel() override;
  static Xml::Level Tinted(const Xml::Level& level);

 private:
  std::optional<Xml::Level> tinted_;
};

}  // namespace Velonti::Mosaro
