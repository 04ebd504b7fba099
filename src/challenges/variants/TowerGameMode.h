#pragma once
// The tower variant: the first puzzle of the arrangement stacked once per arrangement entry into
// one tall tower, built low (the board root moved down by 0.75 a layer) and rising at
// MoveSpeed while the game runs towards the funnel hanging above. The first tile to reach the
// funnel loses the game; clearing the tower wins it. Without a funnel template the tower rises
// without limit and only the clock ends the game.
#include <glm/vec3.hpp>

#include <optional>

#include "board/AssetReference.h"
#include "challenges/DailyGameMode.h"

namespace Velonti::Mosaro {

class TowerModeFunnel;

class TowerGameModeInfo : public DailyGameModeInfo {
 public:
  static constexpr const char* kTypeName = "TowerGameModeInfo";
  DailyChallengeType Type() const override { return DailyChallengeType::Tower; }
  const char* TypeName() const override { return kTypeName; }
  std::unique_ptr<BasicGameMode> CreateGameMode(platform::SceneGraph& world) override;

  // The funnel's object template (its root holds a TowerModeFunnel).
  TemplateReference Funnel;
};

class TowerGameMode : public DailyGameMode {
 public:
  // Units a second the tower rises.
  static constexpr float MoveSpeed = 0.15f;
  // How far the root goes down per layer of the stacked tower.
  static constexpr float kDropPerLayer = 0.75f;
  // The tiles are built this far below their places and rise into them; the game-over
  // animation lifts them this far.
  static constexpr float kBuildOffset = -30.0f;
  static constexpr float kFlyAwayOffset = 30.0f;

  explicit TowerGameMode(TowerGameModeInfo& info);
  ~TowerGameMode() override;
  platform::Handle<TowerGameModeInfo> gameInfo;

  bool MoveActive() const { return moveActive; }
  const glm::vec3& BasePosition() const { return basePosition; }
  TowerModeFunnel* Funnel() const { return funnel_.Get(); }
  // The puzzle stacked `copies` times: layers and tile kinds repeated, the rest copied.
  static Xml::Level Stacked(const Xml::Level& level, int copies);

  void StartGame() override;
  void ResetGame() override;
  void PauseGame(bool byUser) override;
  void ResumeGame(bool byUser) override;
  platform::Routine LoadLevel(float delay, bool fromSave) override;
  void OnLevelDone() override;
  const Xml::Level* GetNextLevel() override;
  void Tick() override;
  void OnGameOver(std::shared_ptr<GameOverInfo> gameOverInfo) override;

 private:
  platform::SceneObject* Root() const;
  void OnTileCollided();
  void KeepFunnelInView(bool keep) const;

  bool moveActive = false;
  bool built_ = false;  // the tower's build animation has ended
  glm::vec3 basePosition{0.0f};
  std::optional<Xml::Level> tower_;
  platform::ObjectHandle funnelObject_;
  platform::Handle<TowerModeFunnel> funnel_;
  bool over_ = false;
};

}  // namespace Velonti::Mosaro
