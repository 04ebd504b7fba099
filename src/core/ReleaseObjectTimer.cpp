/*
 * Each enabling starts a routine that waits, then releases the object through its world's registry
 * under Template.
 */
#include "core/ReleaseObjectTimer.h"

#include "core/ObjectPooler.h"

namespace Velonti::Mosaro {

void ReleaseObjectTimer::OnEnable() { StartRoutine(ReleaseLater()); }

platform::Routine ReleaseObjectTimer::ReleaseLater() {
  co_await platform::WaitSeconds{ReleaseTime};
  ObjectPooler::Of(Object().Graph()).ReleaseObject(Template, Object());
}

}  // namespace Velonti::Mosaro
