#pragma once
// The question whether the player wants to hear of new daily challenges, put once: after their
// first finished game, over the game-over view. Another question that is open first (a rating
// request, say) is answered before this one shows, so there is only ever one at a time. The
// answer (also the back key's "no") goes to the push service, which keeps it.
//
//   if (PushPermissionQuestion::IsDue()) StartRoutine(PushPermissionQuestion::ShowWhenFree());
#include "platform/scene/Routine.h"
#include "ui/SimpleQuestionDialog.h"

namespace Velonti::Mosaro::UI {

class PushPermissionQuestion {
 public:
  // The player has not answered it yet.
  static bool IsDue();
  // Shows the question now (none, logged, without its template).
  static SimpleQuestionDialog* Show();
  // Waits while another question is open, then shows this one unless it was answered meanwhile.
  static platform::Routine ShowWhenFree();
  // The question that is open, if any.
  static SimpleQuestionDialog* Open();
  // Whether any question dialog is open.
  static bool AnyQuestionOpen();
};

}  // namespace Velonti::Mosaro::UI
