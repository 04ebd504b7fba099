/*
 * Loads the two legal addresses from content data and turns each into one that can be opened,
 * leaving those with a scheme alone.
 */
#include "services/Consent/ConsentLinks.h"

#include "platform/device/DeviceInfo.h"

namespace Velonti::Mosaro {

void ConsentLinks::Read(const nlohmann::json& data) {
  AssetSingleton::Read(data);
  platform::fields::Read(data, "VisitorAgreementAddress", VisitorAgreementAddress);
  platform::fields::Read(data, "PrivacyPolicyAddress", PrivacyPolicyAddress);
}

std::string ConsentLinks::Resolve(const std::string& address) {
  // A lone colon is enough: "mailto:help" comes back unchanged, while "Legal/terms.html" is joined
  // to the content root.
  if (address.find("://") != std::string::npos || address.find(':') != std::string::npos) return address;
  return platform::DeviceInfo::FileURL(platform::Resources::Current().ContentRoot() / address);
}

void RegisterConsentAssetTypes(platform::Resources& content) { content.RegisterAssetType<ConsentLinks>(); }

}  // namespace Velonti::Mosaro
