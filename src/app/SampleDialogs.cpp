#include "app/SampleDialogs.h"

#include <string>

#include "platform/base/Log.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/NotificationDialog.h"
#include "ui/SimpleQuestionDialog.h"

namespace Velonti::Mosaro::App {
namespace {

std::string SampleText(const char* key) {
  auto* localization = Localization::LocalizationManager::Instance();
  return localization ? localization->GetLocalizationValue(key) : std::string();
}

}  // namespace

bool OpenSampleDialog(std::string_view kind) {
  if (kind == "question") {
    auto* dialog = UI::SimpleQuestionDialog::Create();
    if (!dialog) return false;
    dialog->Init(SampleText("ContinueDialog.Title"), SampleText("ContinueDialog.Desc"), SampleText("ContinueDialog.New"),
                 SampleText("ContinueDialog.Continue"));
    return true;
  }
  if (kind == "notification") {
    auto* dialog = UI::NotificationDialog::Create();
    if (!dialog) return false;
    dialog->Init(SampleText("Tip_Title"), SampleText("Help_OriginalMode_Tips_1"), SampleText("FUE_Popup_Ok"));
    return true;
  }
  platform::log::Error("No sample dialog '{}' (question or notification)", kind);
  return false;
}

}  // namespace Velonti::Mosaro::App
