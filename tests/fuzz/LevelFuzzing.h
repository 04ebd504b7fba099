#pragma once
// Building every level of a fuzzed catalogue the way the game does: the layout read and checked,
// and each level that passes built on a board of plain tiles (as a collection level too, where
// time tiles count), then taken down again.
#include "board/Xml/Level.h"

namespace fuzzsupport {

void BuildEveryLevel(const Velonti::Mosaro::Xml::LevelsInfo& catalogue);

}  // namespace fuzzsupport
