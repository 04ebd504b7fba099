/*
 * Answers questions about a matched pair from its tiles' runtime classes: a null tile fails both
 * casts, and typeid on the dereferenced tile yields the derived class.
 */
#include "board/TilesMatchInfo.h"

#include <stdexcept>

#include "board/SpecialTile.h"

namespace Velonti::Mosaro {

bool TilesMatchInfo::IsSpecials() const {
  return dynamic_cast<const SpecialTile*>(FirstTile.Get()) && dynamic_cast<const SpecialTile*>(SecondTile.Get());
}

std::type_index TilesMatchInfo::GetTilesType() const {
  const Tile* first = FirstTile.Get();
  if (!first) throw std::logic_error("GetTilesType: the match has no first tile");
  return std::type_index(typeid(*first));
}

}  // namespace Velonti::Mosaro
