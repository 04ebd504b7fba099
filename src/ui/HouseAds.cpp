/*
 * Shows cards and a banner strip that promote the game's own modes, built from templates under the
 * scene's root canvas. HouseAdsScreen makes them and fills them from one rotation of promos that
 * cards and banner share. A card counts its own time and reports its end through a single
 * callback, whichever way it ends. The banner follows the network state every frame and passes its
 * height to the game screen, which makes room for it. RegisterHouseAdComponents has to run before
 * the first card or banner is made, since the templates get their components through that
 * registry.
 */
#include "ui/HouseAds.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "board/BaseInputManager.h"
#include "modes/GameController.h"
#include "platform/base/Log.h"
#include "platform/content/Resources.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/TextLocalizedUI.h"
#include "ui/GameView.h"
#include "ui/UIManager.h"

namespace Velonti::Mosaro::UI {
namespace {

// The order here is the order of the rotation. Each mode appears once, which lets NextHouseAdPromo
// find a fitting promo by its second try.
constexpr std::array<HouseAdPromo, 4> kHouseAdPromos = {{
    {GameModeType::Dash, "EndlessMode.Tag", "EndlessMode_Description", "HouseAd_Tagline_Endless",
     "textures/backdrops/endless_0"},
    {GameModeType::Origin, "OriginalMode.Tag", "OriginalMode_Description", "HouseAd_Tagline_Collection",
     "textures/backdrops/collection_0"},
    {GameModeType::Relaxation, "ZenMode", "ZenMode_Description", "HouseAd_Tagline_Zen",
     "textures/backdrops/relaxation_0"},
    {GameModeType::DailyChallenge, "DailyChallenges.Tag", "DailyChallenges_Description", "HouseAd_Tagline_Daily",
     "textures/backdrops/daily_0"},
}};

// The counter lives as long as the process and only grows; the caller wraps it to the table's
// size.
size_t& HouseAdTurn() {
  static size_t turn = 0;
  return turn;
}

// Gives null both for a missing child and for a child without the component, so a layout may leave
// out parts.
template <typename T>
T* HouseAdChild(platform::SceneObject& root, std::string_view path) {
  platform::SceneObject* child = root.FindChild(path);
  return child ? child->GetComponent<T>() : nullptr;
}

void HouseAdText(platform::SceneObject& root, std::string_view path, const std::string& key,
                 std::vector<std::string> parameters = {}) {
  auto* text = HouseAdChild<Localization::TextLocalizedUI>(root, path);
  if (!text) return;
  // The parameters are in place before the key is set. The empty default also clears those of an
  // earlier text, such as the countdown's seconds.
  text->FormatParameters = std::move(parameters);
  text->LocalizationKey(key);
}

void HouseAdPicture(platform::SceneObject& root, std::string_view path, const char* picture) {
  auto* image = HouseAdChild<platform::Image>(root, path);
  platform::Sprite sprite;
  // A picture that cannot be read leaves the layout's own sprite in place.
  if (image && platform::ReadSprite(nlohmann::json(picture), sprite)) image->sprite = sprite;
}

// Where the ads go: the root canvas of the scene, last, so they draw over everything.
platform::SceneObject* HouseAdCanvas() {
  platform::Canvas* canvas = UIManager::Instance().GetRootCanvas();
  return canvas ? &canvas->Object() : nullptr;
}

template <typename T>
T* HouseAdMake(const char* templatePath) {
  platform::SceneObject* canvas = HouseAdCanvas();
  if (!canvas) return nullptr;
  const platform::ObjectTemplate* made = platform::Resources::Current().LoadTemplate(templatePath);
  if (!made) return nullptr;
  platform::SceneObject& object = made->Instantiate(canvas->Graph(), canvas);
  T* component = object.GetComponent<T>();
  if (!component) {
    platform::log::Error("The template '{}' has no {}", templatePath, T::kTypeName);
    // An object without its component could be neither driven nor closed, so it is removed again
    // and the caller gets null.
    object.Graph().Destroy(object);
  }
  return component;
}

}  // namespace

// Skips the promo for the mode being played. With the turn at 0 during a Dash game, entry 0 is
// passed over, the Origin entry is returned and the turn stands at 2, so the next call starts at
// Relaxation.
const HouseAdPromo& NextHouseAdPromo() {
  std::optional<GameModeType> playing;
  if (GameController* controller = GameController::Instance.Get(); controller && controller->GameMode) {
    playing = controller->GameMode->ModeType();
  }
  for (size_t tries = 0; tries < kHouseAdPromos.size(); ++tries) {
    const HouseAdPromo& promo = kHouseAdPromos[HouseAdTurn()++ % kHouseAdPromos.size()];
    if (!playing || promo.mode != *playing) return promo;
  }
  return kHouseAdPromos[0];
}

// ---- the card ----

void HouseAdCard::OnCreate() {
  // The card is in front of everything: the keyboard stays on it.
  if (!Object().GetComponent<platform::FocusScope>()) Object().AddComponent<platform::FocusScope>();
  if (platform::Button* close = CloseButton()) {
    const platform::Handle<HouseAdCard> self(this);
    close->onClick.Subscribe([self] {
      if (HouseAdCard* card = self.Get()) card->CloseClick();
    });
  }
}

platform::Button* HouseAdCard::CloseButton() const {
  return HouseAdChild<platform::Button>(const_cast<platform::SceneObject&>(Object()), "Card/CloseButton");
}

void HouseAdCard::Show(const platform::HouseAdRequest& request, const HouseAdPromo& promo,
                       platform::HouseAdsPresenter::Closed closed) {
  request_ = request;
  closed_ = std::move(closed);
  elapsed_ = 0.0f;
  shown_ = true;
  platform::SceneObject& root = Object();
  HouseAdText(root, "Card/Title", promo.titleKey);
  HouseAdText(root, "Card/Message", promo.messageKey);
  HouseAdText(root, "Card/Tagline", promo.taglineKey);
  HouseAdPicture(root, "Card/Picture", promo.picture);
  // The back key ends the card as its close button does (it answers only the newest handler).
  if (BaseInputManager* input = BaseInputManager::Current.Get()) {
    const platform::Handle<HouseAdCard> self(this);
    // The manager is remembered so that Finish unsubscribes from the one that issued the token,
    // even if another has become current.
    backOwner_ = input;
    backToken_ = input->OnEscCliced.Subscribe([self] {
      if (HouseAdCard* card = self.Get()) card->CloseClick();
    });
  }
  // Sets the bar, close button and countdown at once instead of leaving the template's state until
  // the first update.
  Refresh();
}

// A rewarded card may be closed at any time, at the price of the reward; other kinds only after
// their full time. With 5 seconds requested, such a card refuses to close at 3.
bool HouseAdCard::CanClose() const {
  return request_.kind == platform::HouseAdKind::RewardedVideo || elapsed_ >= request_.seconds;
}

void HouseAdCard::CloseClick() {
  // Closing by hand reports false for every kind; only a rewarded card that runs its full time
  // reports true.
  if (!finished_ && CanClose()) Finish(false);
}

void HouseAdCard::OnUpdate() {
  // A card counts only once it shows something (a layout made on its own stays still).
  if (finished_ || !shown_) return;
  // Unscaled time keeps the card counting even when the game's time scale is zero.
  elapsed_ += Object().Graph().GetClock().UnscaledDeltaTime();
  if (request_.kind == platform::HouseAdKind::RewardedVideo && elapsed_ >= request_.seconds) {
    Finish(true);
    // Finish has already destroyed the card's object and run the callback, so the card must not be
    // refreshed any more.
    return;
  }
  Refresh();
}

void HouseAdCard::Refresh() {
  platform::SceneObject& root = Object();
  const bool rewarded = request_.kind == platform::HouseAdKind::RewardedVideo;
  // The lower bound keeps the division below valid for a request of zero seconds.
  const float total = std::max(request_.seconds, 0.01f);
  const float progress = std::clamp(elapsed_ / total, 0.0f, 1.0f);
  if (auto* bar = HouseAdChild<platform::Image>(root, "Card/Progress/Fill")) bar->fillAmount = progress;
  // The picture drifts slowly while the card shows.
  if (platform::SceneObject* picture = root.FindChild("Card/Picture")) {
    // The scale swings between 1.0 and 0.95, starting at 1.0 and taking about 5.2 seconds for a
    // full cycle.
    const float zoom = 1.0f - 0.025f * (1.0f - std::cos(elapsed_ * 1.2f));
    picture->SetLocalScale({zoom, zoom, 1.0f});
  }
  // Rounded up, so 0 appears only when the time is really over: with 5 seconds in total and 3.2
  // elapsed, 1.8 remain and 2 is shown.
  const int seconds = static_cast<int>(std::ceil(std::max(total - elapsed_, 0.0f)));
  const bool closable = CanClose();
  if (platform::Button* close = CloseButton()) close->Object().SetActive(closable);
  // The text is set again only when the whole second changes, while the bar, zoom and button above
  // follow every frame.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (rewarded) {
    HouseAdText(root, "Card/Countdown", "HouseAd_RewardIn", {std::to_string(seconds)});
  } else if (!closable) {
    HouseAdText(root, "Card/Countdown", "HouseAd_CloseIn", {std::to_string(seconds)});
  } else {
    HouseAdText(root, "Card/Countdown", "HouseAd_ThanksForWatching");
  }
}

// Every way for a card to end comes through here. The flag is set before anything else, so the
// OnDestroy that follows from destroying the object, or a second click, returns at once and the
// callback runs only once.
void HouseAdCard::Finish(bool completed, bool destroy) {
  if (finished_) return;
  finished_ = true;
  if (BaseInputManager* input = backOwner_.Get()) input->OnEscCliced.Unsubscribe(backToken_);
  backOwner_.Reset();
  if (destroy) Object().Graph().Destroy(Object());
  // Taken out first: the answer may show the next card.
  auto closed = std::move(closed_);
  // A moved-from function object is not guaranteed to be empty, so it is cleared explicitly.
  closed_ = nullptr;
  if (closed) closed(completed);
}

void HouseAdCard::OnDestroy() {
  // Gone with its scene: the provider hears of it as a card closed early.
  Finish(false, /*destroy=*/false);
}

// ---- the banner ----

void HouseAdBanner::Show(const HouseAdPromo& promo) {
  platform::SceneObject& root = Object();
  HouseAdText(root, "Strip/Title", promo.titleKey);
  HouseAdText(root, "Strip/Tagline", promo.taglineKey);
  HouseAdPicture(root, "Strip/Picture", promo.picture);
}

// Visibility is judged by the strip, but the height comes from the banner's root; a hidden or
// missing strip takes no room.
float HouseAdBanner::VisibleHeight() const {
  platform::SceneObject* strip = Object().FindChild("Strip");
  if (!strip || !strip->ActiveSelf()) return 0.0f;
  return platform::RectTransform::Of(const_cast<platform::SceneObject&>(Object())).Size().y;
}

void HouseAdBanner::OnLateUpdate() { Refresh(); }

void HouseAdBanner::Refresh() {
  // Offline there is no banner to show; it comes back with the network.
  if (platform::SceneObject* strip = Object().FindChild("Strip")) {
    const bool online = platform::DeviceInfo::Current().IsNetworkReachable();
    // SetActive is called only on a real change, as this runs every frame.
    if (strip->ActiveSelf() != online) strip->SetActive(online);
  }
  ApplyInset(VisibleHeight());
}

void HouseAdBanner::ApplyInset(float height) {
  GameView* view = UIManager::Instance().GetViewByType<GameView>();
  // Without a game screen appliedInset_ stays as it is, and the next frame tries again.
  if (!view) return;
  // Both values are compared because the game screen can be replaced: a new one starts with its
  // own inset, although the banner has already applied this height to the old one.
  if (height == appliedInset_ && view->TopInset() == height) return;
  appliedInset_ = height;
  view->SetTopInset(height);
}

void HouseAdBanner::OnDestroy() {
  // Gives the room back to the game screen, unless none was taken.
  if (appliedInset_ > 0.0f) ApplyInset(0.0f);
}

// ---- the presenter ----

bool HouseAdsScreen::ShowCard(const platform::HouseAdRequest& request, Closed closed) {
  HouseAdCard* card = HouseAdMake<HouseAdCard>(HouseAdCard::kTemplatePath);
  // On false the closed callback has not been called and no promo has been used up, since the
  // promo is drawn only once the card exists.
  if (!card) return false;
  card->Show(request, NextHouseAdPromo(), std::move(closed));
  return true;
}

bool HouseAdsScreen::ShowBanner(const std::string& /*placement*/) {
  // A banner already showing stays with its promo, and the rotation does not advance.
  if (banner_) return true;
  HouseAdBanner* banner = HouseAdMake<HouseAdBanner>(HouseAdBanner::kTemplatePath);
  if (!banner) return false;
  banner->Show(NextHouseAdPromo());
  banner_ = banner;
  // Applies the network state and the inset right away rather than at the next late update.
  banner->Refresh();
  return true;
}

void HouseAdsScreen::HideBanner() {
  // Destroying the object leads to the banner's OnDestroy, which returns the inset; without a
  // banner this does nothing.
  if (HouseAdBanner* banner = banner_.Get()) banner->Object().Graph().Destroy(banner->Object());
  banner_.Reset();
}

void RegisterHouseAdComponents() {
  platform::WidgetComponentRegistry::Register(
      HouseAdCard::kTypeName, [](platform::SceneObject& object, const nlohmann::json&, platform::WidgetLayoutContext&) {
        object.AddComponent<HouseAdCard>();
      });
  platform::WidgetComponentRegistry::Register(
      HouseAdBanner::kTypeName, [](platform::SceneObject& object, const nlohmann::json&, platform::WidgetLayoutContext&) {
        object.AddComponent<HouseAdBanner>();
      });
}

}  // namespace Velonti::Mosaro::UI
