/*
 * Turns a press on a tile into a new selection and, for a free matching pair, two removals from
 * the board state. PressTile gathers the facts from the state, DecidePress chooses the outcome
 * from those facts alone, and the switch applies it.
 */
#include "board/BoardPress.h"

namespace Velonti::Mosaro {

PressDecision DecidePress(const PressFacts& facts) {
  PressDecision decision;
  if (facts.interactionBlocked) return decision;
  if (!facts.hasSelection) {
    decision.outcome = facts.pressedFree ? PressOutcome::Selected : PressOutcome::Refused;
    decision.checkStuck = facts.pressedFree;
    return decision;
  }
  // A tile also matches itself, so the test for the selected tile comes first; without it a second
  // press on one tile would count as a pair.
  if (facts.pressedIsSelected || !facts.matchesSelected) {
    decision.unlightSelected = true;
    decision.outcome = facts.pressedFree ? PressOutcome::Selected : PressOutcome::SelectedRefused;
    decision.checkStuck = facts.pressedFree;
    return decision;
  }
  decision.outcome = facts.pressedFree && facts.selectedFree ? PressOutcome::Matched : PressOutcome::PairRefused;
  decision.unlightSelected = decision.outcome == PressOutcome::PairRefused;
  decision.checkStuck = true;
  return decision;
}

BoardPressResult PressTile(BoardState& state, BoardSelection& selection, int pressed, bool interactionBlocked) {
  BoardPressResult result;
  if (!state.Has(pressed)) return result;
  // Must come before the facts are gathered, since they read the selected tile from the state.
  if (!state.Has(selection.selected)) selection = {};
  const bool hasSelection = selection.selected >= 0;
  PressFacts facts;
  facts.interactionBlocked = interactionBlocked;
  facts.hasSelection = hasSelection;
  facts.pressedIsSelected = selection.selected == pressed;
  facts.matchesSelected = hasSelection && BoardState::Matches(state.At(selection.selected), state.At(pressed));
  facts.pressedFree = state.IsFree(pressed);
  facts.selectedFree = hasSelection && state.IsFree(selection.selected);
  result.decision = DecidePress(facts);
  switch (result.decision.outcome) {
    case PressOutcome::Ignored:
    case PressOutcome::Refused: break;
    case PressOutcome::Selected: selection = {pressed, true}; break;
    case PressOutcome::SelectedRefused: selection = {pressed, false}; break;
    case PressOutcome::PairRefused: selection = {}; break;
    case PressOutcome::Matched:
      // The pair is recorded before the selection is cleared, as the selected id is lost after
      // that.
      result.matched = {selection.selected, pressed};
      state.Remove(selection.selected);
      state.Remove(pressed);
      selection = {};
      break;
  }
  return result;
}

}  // namespace Velonti::Mosaro
