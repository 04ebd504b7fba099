#pragma once
// What a press on the board does to the selection. The decision is made from a few facts about
// the pressed tile and the selected one; the board asks them of its tiles (the grid, or the hit
// volumes for tiles in flight), the value form below of a BoardState. Both run DecidePress.
//
//   nothing selected, pressed blocked          -> Refused: shake, nothing selected
//   nothing selected, pressed free             -> Selected: the pressed tile is selected and lit
//   pressed is the selected one, or no match   -> the selection is unlit and moves to the pressed
//                                                 tile: Selected (lit) when it is free, else
//                                                 SelectedRefused (shaken, selected but not lit)
//   another tile that matches, either blocked  -> PairRefused: both shaken, nothing selected
//   another tile that matches, both free       -> Matched: the pair leaves, nothing selected
//   interaction blocked                        -> Ignored
#include "board/BoardState.h"

namespace Velonti::Mosaro {

struct PressFacts {
  bool interactionBlocked = false;
  bool hasSelection = false;
  bool pressedIsSelected = false;
  bool matchesSelected = false;  // the match rule between the selected tile and the pressed one
  bool pressedFree = false;
  bool selectedFree = false;
};

enum class PressOutcome { Ignored, Refused, Selected, SelectedRefused, PairRefused, Matched };

struct PressDecision {
  PressOutcome outcome = PressOutcome::Ignored;
  bool unlightSelected = false;  // the tile selected before is unlit (it stays on the board)
  bool checkStuck = false;       // the board looks for a free pair afterwards

  // Whether the pressed tile is the selection afterwards (else nothing is selected, or the
  // press was ignored and the selection is as it was).
  bool SelectsPressed() const { return outcome == PressOutcome::Selected || outcome == PressOutcome::SelectedRefused; }
  bool RefusesPressed() const {
    return outcome == PressOutcome::Refused || outcome == PressOutcome::SelectedRefused || outcome == PressOutcome::PairRefused;
  }
};

PressDecision DecidePress(const PressFacts& facts);

// The selection on a BoardState: a tile's id (or -1) and whether it is lit.
struct BoardSelection {
  int selected = -1;
  bool lit = false;
  bool operator==(const BoardSelection&) const = default;
};

struct BoardPressResult {
  PressDecision decision;
  BoardPair matched;  // the pair that left the state, when Matched
};

// A press on the tile `pressed` of `state`: decides by the state's rules, moves the selection
// and takes a matched pair off the state. A press on a tile that is not in play is ignored; a
// selection that is no longer in play counts as none. Whether the board is stuck afterwards
// (checkStuck) is the state's HasPosibleMatchPairs.
BoardPressResult PressTile(BoardState& state, BoardSelection& selection, int pressed, bool interactionBlocked = false);

}  // namespace Velonti::Mosaro
