#pragma once
// The reshuffle of a stuck board: every tile moves to another tile's cell (the set of occupied
// cells, the faces and the board's Tiles order stay as they are), with one matching pair put on
// two cells that were free, so that the player can go on. The move is animated: the tiles fly
// out to random points of a sphere around the scene origin, pause, and fly into their new cells.
//
// One helper per reshuffle; the board controller makes it, keeps it alive while the routine
// runs, and listens to OnReshuffleDone:
//
//   helper->OnReshuffleDone.Subscribe([this] { ... });
//   StartRoutine(helper->Reshuffle(*board));
//
// The new places are worked out when the routine is started (before its first wait); after
// that the routine only touches the tiles, through handles, so the board may go away meanwhile.
// A tile that is gone (destroyed, or back in its pool) is left out of the flights.
#include <glm/vec3.hpp>

#include <optional>
#include <utility>
#include <vector>

#include "board/Tile.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

class TilesGroup;

class ReshuffleHelper {
 public:
  static constexpr float kSphereRadius = 3.5f;
  static constexpr float kFlyOutStepFraction = 0.4f;
  static constexpr float kPauseSeconds = 0.1f;
  static constexpr float kFlyInStepFraction = 0.2f;
  static constexpr float kArrivalDistance = 0.001f;

  // Scene positions of one tile's move.
  struct TransitionDetails {
    glm::vec3 InitialPosition{0.0f};      // where the tile stood when the reshuffle began
    glm::vec3 FirstTargetPosition{0.0f};  // its point on the sphere
    glm::vec3 EndTargetPosition{0.0f};    // the cell it ends in
  };
  using TransitionsList = std::vector<std::pair<platform::Handle<Tile>, TransitionDetails>>;

  // Raised once at the end of the reshuffle, after the transition map has been cleared.
  // A handler must not destroy the helper (the routine is still finishing).
  platform::Event<> OnReshuffleDone;

  // The whole reshuffle: new places, fly out, pause, fly in, OnReshuffleDone.
  platform::Routine Reshuffle(TilesGroup& board);
  // One flight of every tile of the transition map: towards its sphere point (outward) or its
  // end cell, covering stepFraction of the remaining distance once per fixed simulation step.
  platform::Routine MoveToSpherePoint(bool outward, float stepFraction);

  // Works out the transition map of the board (the first step of Reshuffle).
  void MakeTransitions(const TilesGroup& board);

  // The transition map, one entry per tile in the board's Tiles order; empty once done.
  const TransitionsList& TransitionsMap() const { return transitions_; }
  // The entry of a tile, or null when the tile has none.
  const TransitionDetails* FindTransition(const Tile& tile) const;

 private:
  // Where a tile settles exactly at the end of the fly-in: its new cell in the frame of its
  // parent, so the cells stay exact whatever the parent's turn.
  struct Settling {
    platform::ObjectHandle parent;
    std::optional<glm::vec3> localCell;
  };

  TransitionsList transitions_;
  std::vector<Settling> settling_;
};

}  // namespace Velonti::Mosaro
