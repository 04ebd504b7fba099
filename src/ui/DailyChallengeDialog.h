#pragma once
// A card of the daily panel: one challenge of the day shown with its picture, difficulty, name
// and a completed mark; its button starts the challenge. The children it reads when it is made:
// "Mask/ImageHolder" (image), the first text under "Mask/Bottom" (name), the first text under
// "Mask/Top" (difficulty) and "Mask/Top/StarsHolder"; the `completed` toggle is set by the layout.
//
//   {"type": "DailyChallengeDialog", "completed": "Completed"}
#include <optional>
#include <string>
#include <vector>

#include "challenges/MonthChallengeRecords.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"

namespace Velonti::Mosaro {

class DailyChallengeDialog : public platform::Component {
 public:
  static constexpr const char* kTypeName = "DailyChallengeDialog";

  platform::Handle<platform::Image> ImageHolder;
  platform::Handle<platform::TextWidget> ChallengeTitle;
  platform::Handle<platform::TextWidget> DifficultyTitle;
  platform::Handle<platform::RectTransform> StarsHolder;
  std::vector<platform::Handle<platform::Image>> Stars;
  platform::Handle<platform::Toggle> completed;

  // The challenge shown; none while the card is empty.
  std::optional<DailyChallengeInfo> Info;
  int todayPlayedChallenges = 0;

  void OnCreate() override;
  void OnDestroy() override;

  // Shows the challenge: completed mark, picture (none: the image stays empty), difficulty
  // ("Unknown" outside 1 to 4) and name; the card is shown.
  void InitChallenge(const DailyChallengeInfo& info, const platform::Sprite* picture);
  // Hides the card and forgets its challenge (a day with fewer challenges than cards).
  void Clear();
  // Starts the card's challenge (its button).
  void Pick();

  // The localized difficulty title of 1 to 4, "Unknown" otherwise.
  static std::string DifficultyText(int difficulty);

 private:
  platform::Handle<platform::Button> button_;
  platform::EventToken clickToken_;
};

}  // namespace Velonti::Mosaro
