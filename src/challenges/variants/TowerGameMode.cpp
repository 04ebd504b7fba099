/*
 * Turns a daily puzzle into one tall tower and moves the whole board root upwards until the tower
 * is cleared or a tile touches the funnel. GetNextLevel stacks the puzzle and lowers the root,
 * LoadLevel waits for the build and sets the root moving, and Tick lifts it a little each frame.
 * The funnel's event and OnLevelDone compete to end the game, and over_ lets only the first of
 * them count. StartGame records the root's resting position before anything moves it, and
 * ResetGame puts it back.
 */
#include "challenges/variants/TowerGameMode.h"

#include "board/BoardFraming.h"
#include "board/TilesGroupController.h"
#include "challenges/variants/TowerModeFunnel.h"
#include "modes/DailyChallangesAudioClips.h"
#include "modes/GameController.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {

namespace {
// How much of the funnel above its mouth the camera keeps in view.
constexpr float kFunnelShown = 0.8f;
}  // namespace

std::unique_ptr<BasicGameMode> TowerGameModeInfo::CreateGameMode(platform::SceneGraph& world) { return BasicGameMode::Create<TowerGameMode>(*this, world); }

TowerGameMode::TowerGameMode(TowerGameModeInfo& info) : DailyGameMode(info), gameInfo(&info) {}

TowerGameMode::~TowerGameMode() {
  // The cleanup below goes through World(), so it is skipped when no engine is current.
  if (!platform::Engine::HasCurrent()) return;
  KeepFunnelInView(false);
  if (platform::SceneObject* funnel = funnelObject_.Get()) World().Destroy(*funnel);
}

platform::SceneObject* TowerGameMode::Root() const {
  // With no controller the root is found by its tag. The result can still be null, so callers
  // check it.
  if (TilesGroupController* controller = Controller.Get()) return &controller->Object();
  return World().FindWithTag(kTilesRootTag);
}

Xml::Level TowerGameMode::Stacked(const Xml::Level& level, int copies) {
  Xml::Level tower;
  tower.Difficulty = level.Difficulty;
  tower.Id = level.Id;
  tower.Name = level.Name;
  tower.NScale = level.NScale;
  tower.Rotation = level.Rotation;
  tower.TileStructure = level.TileStructure;
  tower.TileImages = level.TileImages;
  // Starts at 1 because the assignments above already supplied the first copy; a count of 1 or
  // less therefore leaves a single puzzle. It appends from the source level, not from the growing
  // tower, so 3 layers with 4 copies give 12.
  for (int copy = 1; copy < copies; ++copy) {
    tower.TileStructure.Layers.insert(tower.TileStructure.Layers.end(), level.TileStructure.Layers.begin(),
                                      level.TileStructure.Layers.end());
    tower.TileImages.Tile.insert(tower.TileImages.Tile.end(), level.TileImages.Tile.begin(), level.TileImages.Tile.end());
  }
  // A stated depth has to match the new layer count; a level that states none stays that way.
  if (tower.TileStructure.Z) tower.TileStructure.Z = std::to_string(tower.TileStructure.Layers.size());
  return tower;
}

void TowerGameMode::StartGame() {
  over_ = false;
  const TowerGameModeInfo* info = gameInfo.Get();
  // The funnel is made on the first start and kept for restarts. A second one would subscribe
  // OnTileCollided again.
  if (!funnelObject_ && info) {
    if (const platform::ObjectTemplate* funnelTemplate = info->Funnel.Get()) {
      platform::SceneObject& object = funnelTemplate->Instantiate(World());
      funnelObject_ = &object;
      funnel_ = object.GetComponent<TowerModeFunnel>();
      if (TowerModeFunnel* funnel = funnel_.Get()) {
        funnel->OnTileCollided.Subscribe(platform::Bind(this, &TowerGameMode::OnTileCollided));
      } else {
        platform::log::Error("The funnel template '{}' holds no funnel: the tower rises without one", funnelTemplate->Name());
      }
    }
  }
  // Taken before the daily start loads the tower, which moves the root down.
  if (platform::SceneObject* root = Root()) basePosition = root->LocalPosition();
  DailyGameMode::StartGame();
  KeepFunnelInView(true);
}

void TowerGameMode::KeepFunnelInView(bool keep) const {
  BoardFraming* framing = World().FindObjectOfType<BoardFraming>();
  if (!framing) return;
  const TowerModeFunnel* funnel = funnel_.Get();
  if (keep && funnel) {
    // A mouth at height 4.5 asks the camera to keep everything up to 5.3 in view.
    framing->KeepInViewTop = funnel->MouthBottom() + kFunnelShown;
  } else {
    framing->KeepInViewTop.reset();
  }
}

void TowerGameMode::OnTileCollided() {
  // A tile may still touch the funnel after the tower was cleared; the result already raised
  // stands.
  if (over_) return;
  over_ = true;
  moveActive = false;
  platform::log::Info("The tower reached the funnel");
  if (const auto* clips = dynamic_cast<const DailyChallangesAudioClips*>(AudioClips.Get())) PlayOnController(clips->TowerWind.Get());
  RaiseOnGameOver(false);
}

void TowerGameMode::ResetGame() {
  // GetNextLevel lowers the root relative to where it is, and StartGame takes the current place as
  // the base. Without this step each restart would begin from wherever the last tower stopped.
  if (platform::SceneObject* root = Root()) root->SetLocalPosition(basePosition);
  moveActive = false;
  built_ = false;
  over_ = false;
  if (TowerModeFunnel* funnel = funnel_.Get()) funnel->Reset();
  DailyGameMode::ResetGame();
}

void TowerGameMode::PauseGame(bool byUser) {
  DailyGameMode::PauseGame(byUser);
  moveActive = false;
}

void TowerGameMode::ResumeGame(bool byUser) {
  DailyGameMode::ResumeGame(byUser);
  // A pause of the player's is lifted only by the player; a tower still being built waits for
  // its build to end.
  if (!over_ && built_ && !PausedByUser()) moveActive = true;
}

platform::Routine TowerGameMode::LoadLevel(float delay, bool fromSave) {
  // Set on every load, before the base builds the tiles, because OnGameOver leaves the fly-away
  // offset here.
  BUILD_OFFSET_Y = kBuildOffset;
  built_ = false;
  co_await DailyGameMode::LoadLevel(delay, fromSave);
  built_ = true;
  const GameController* game = GameController::Instance.Get();
  // The game may have ended or been paused during the wait. If it is paused, built_ is already set
  // and ResumeGame starts the rise instead.
  if (!over_ && !(game && game->GamePaused)) moveActive = true;
}

const Xml::Level* TowerGameMode::GetNextLevel() {
  const Xml::Level* level = DailyGameMode::GetNextLevel();
  if (!level) return nullptr;
  const DailyGameModeInfo* info = DailyInfo();
  // At least one copy, even for an empty arrangement.
  const int copies = info ? std::max<int>(1, static_cast<int>(info->LevelsArrangement.size())) : 1;
  const int layers = static_cast<int>(level->TileStructure.Layers.size());
  if (platform::SceneObject* root = Root()) {
    // For 4 layers and 5 copies the root goes down 20 * 0.75 = 15 units, which the rise at 0.15 a
    // second takes 100 seconds to win back.
    root->SetLocalPosition(root->LocalPosition() + glm::vec3(0.0f, static_cast<float>(layers * copies) * -kDropPerLayer, 0.0f));
  }
  // Kept in a member because the caller receives a pointer to it; the next call replaces the
  // tower.
  tower_ = Stacked(*level, copies);
  return &*tower_;
}

void TowerGameMode::Tick() {
  DailyGameMode::Tick();
  const GameController* game = GameController::Instance.Get();
  const bool paused = game && game->GamePaused;
  if (!moveActive || paused) return;
  if (platform::SceneObject* root = Root()) {
    // Scaled by the frame's time, so the speed does not depend on the frame rate.
    const float step = MoveSpeed * World().GetClock().DeltaTime();
    root->SetLocalPosition(root->LocalPosition() + glm::vec3(0.0f, step, 0.0f));
  }
}

void TowerGameMode::OnLevelDone() {
  if (over_) return;
  over_ = true;
  moveActive = false;
  // The stacked tower is a single level, so finishing it wins at once and the base handler is not
  // called.
  LevelsPassed += 1;
  RaiseOnGameOver(true);
}

void TowerGameMode::OnGameOver(std::shared_ptr<GameOverInfo> gameOverInfo) {
  over_ = true;
  moveActive = false;
  // Changed before the base handler runs, so that the tiles lift away upwards instead of using the
  // build's downward offset.
  BUILD_OFFSET_Y = kFlyAwayOffset;
  DailyGameMode::OnGameOver(std::move(gameOverInfo));
}

}  // namespace Velonti::Mosaro
