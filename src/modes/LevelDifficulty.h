#pragma once
// One entry of a mode's level balance: the difficulty grade a level number is drawn from.
// In JSON an entry is {"MinDifficulty": 2} (a bare number is read the same way).

namespace Velonti::Mosaro {

struct LevelDifficulty {
  int MinDifficulty = 0;

  friend bool operator==(const LevelDifficulty&, const LevelDifficulty&) = default;
};

}  // namespace Velonti::Mosaro
