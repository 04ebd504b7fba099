/*
 * Stands in for an ad provider by turning each request into a short text and passing it to Record,
 * which logs it and appends it to one bounded list. No method here raises an event of AdsService,
 * so code waiting for a closed or rewarded notification gets none from these calls.
 */
#include "platform/sdk/Ads.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/base/BoundedRecord.h"
#include "platform/base/Log.h"

namespace platform {
namespace {
const char* UnitName(AdUnit unit) {
  switch (unit) {
    case AdUnit::RewardedVideo: return "RewardedVideo";
    case AdUnit::Interstitial: return "Interstitial";
    case AdUnit::Banner: return "Banner";
  }
  // Reached only by a value outside the enum; without a default case, compilers can warn when a
  // new unit is not handled.
  return "Unknown";
}
}  // namespace

void RecordingAdsService::Record(std::string request) {
  // Logged first, because the next line moves the text away.
  log::Info("Ads service: {}", request);
  AppendBounded(requests_, std::move(request), kRecordingKept);
}

void RecordingAdsService::SetConsent(bool consent) { Record(fmt::format("SetConsent {}", consent)); }

void RecordingAdsService::SetMetaData(const std::string& key, const std::string& value) {
  Record(fmt::format("SetMetaData {}={}", key, value));
}

void RecordingAdsService::SetDataProcessingOptions(const std::vector<std::string>& options) {
  // Options "A" and "B" give "[A,B]", an empty list "[]".
  Record(fmt::format("SetDataProcessingOptions [{}]", fmt::join(options, ",")));
}

void RecordingAdsService::Init(const std::string& applicationKey, AdUnit unit) {
  Record(fmt::format("Init {} {}", applicationKey, UnitName(unit)));
}

void RecordingAdsService::OnApplicationPause(bool paused) { Record(fmt::format("OnApplicationPause {}", paused)); }

void RecordingAdsService::LoadInterstitial() { Record("LoadInterstitial"); }

void RecordingAdsService::ShowInterstitial(const std::string& placement) {
  Record(fmt::format("ShowInterstitial {}", placement));
}

void RecordingAdsService::ShowRewardedVideo(const std::string& placement) {
  Record(fmt::format("ShowRewardedVideo {}", placement));
}

// The size is left out of the text; BannerSize has a single value.
void RecordingAdsService::LoadBanner(BannerSize /*size*/, BannerPosition position, const std::string& placement) {
  Record(fmt::format("LoadBanner {} {}", position == BannerPosition::Top ? "Top" : "Bottom", placement));
}

void RecordingAdsService::DestroyBanner() { Record("DestroyBanner"); }

}  // namespace platform
