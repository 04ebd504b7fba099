// The modes suite's game harness (a headless game scene), compiled into this suite too: the
// question dialog pauses and resumes a real game.
#include "modes/GameHarness.cpp"  // NOLINT(bugprone-suspicious-include)
