#pragma once
// The addresses of the terms of use (the visitor agreement) and of the privacy policy: settings
// that come with the content ("ConsentLinks"). An address with a scheme ("https://...") is used
// as it stands; one without is a page of the content folder ("Legal/terms.html"), opened as a
// file: address.
#include <string>

#include "core/AssetSingleton.h"

namespace Velonti::Mosaro {

class ConsentLinks : public AssetSingleton<ConsentLinks> {
 public:
  static constexpr const char* kTypeName = "ConsentLinks";

  std::string VisitorAgreementAddress = "Legal/terms.html";
  std::string PrivacyPolicyAddress = "Legal/privacy.html";

  void Read(const nlohmann::json& data) override;

  // The addresses to open.
  std::string VisitorAgreementURL() const { return Resolve(VisitorAgreementAddress); }
  std::string PrivacyPolicyURL() const { return Resolve(PrivacyPolicyAddress); }
  static std::string Resolve(const std::string& address);
};

void RegisterConsentAssetTypes(platform::Resources& content);

}  // namespace Velonti::Mosaro
