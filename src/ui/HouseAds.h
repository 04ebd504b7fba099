#pragma once
// The game's own ads, drawn for the built-in ads provider:
// - HouseAdCard: a full-screen card about another mode, a collection or the daily challenges
//   (UI/Ads/HouseAdCard). A rewarded card counts down and fills its bar, closing itself at the
//   end; its close button (or the back key) ends it early. An interstitial card shows its close
//   button once its seconds have passed.
// - HouseAdBanner: a slim strip along the top of the screen (UI/Ads/HouseAdBanner). While it
//   shows, the game screen keeps its top edge below it, so nothing is covered; it hides itself
//   while the device is offline.
// - HouseAdsScreen: the presenter the provider is given; it puts both on the current scene's
//   root canvas.
#include <functional>
#include <memory>
#include <string>

#include "core/GameModeType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/sdk/HouseAds.h"

namespace platform {
class Button;
class Image;
class RectTransform;
}  // namespace platform

namespace Velonti::Mosaro {
class BaseInputManager;
}

namespace Velonti::Mosaro::UI {

// What a card or banner is about.
struct HouseAdPromo {
  GameModeType mode;
  const char* titleKey;
  const char* messageKey;
  const char* taglineKey;
  const char* picture;
};

// The promotions, in the order they take turns; the next one skips the mode being played.
const HouseAdPromo& NextHouseAdPromo();

class HouseAdCard : public platform::Component {
 public:
  static constexpr const char* kTypeName = "HouseAdCard";
  static constexpr const char* kTemplatePath = "UI/Ads/HouseAdCard";

  void Show(const platform::HouseAdRequest& request, const HouseAdPromo& promo, platform::HouseAdsPresenter::Closed closed);
  // The close button: a rewarded card ends without its reward; an interstitial closes once it
  // may.
  void CloseClick();
  bool CanClose() const;
  float Elapsed() const { return elapsed_; }
  const platform::HouseAdRequest& Request() const { return request_; }
  platform::Button* CloseButton() const;

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Finish(bool completed, bool destroy = true);
  void Refresh();

  platform::HouseAdRequest request_;
  platform::HouseAdsPresenter::Closed closed_;
  float elapsed_ = 0.0f;
  bool finished_ = false;
  bool shown_ = false;
  int shownSeconds_ = -1;
  platform::EventToken backToken_;
  platform::Handle<BaseInputManager> backOwner_;
};

class HouseAdBanner : public platform::Component {
 public:
  static constexpr const char* kTypeName = "HouseAdBanner";
  static constexpr const char* kTemplatePath = "UI/Ads/HouseAdBanner";

  void Show(const HouseAdPromo& promo);
  // The strip's height in canvas units (0 while hidden).
  float VisibleHeight() const;

  // Shows or hides the strip with the network and keeps the game screen below it.
  void Refresh();

  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void ApplyInset(float height);
  float appliedInset_ = -1.0f;
};

class HouseAdsScreen final : public platform::HouseAdsPresenter {
 public:
  bool ShowCard(const platform::HouseAdRequest& request, Closed closed) override;
  bool ShowBanner(const std::string& placement) override;
  void HideBanner() override;

  HouseAdBanner* Banner() const { return banner_.Get(); }

 private:
  platform::Handle<HouseAdBanner> banner_;
};

void RegisterHouseAdComponents();

}  // namespace Velonti::Mosaro::UI
