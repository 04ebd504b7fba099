/*
 * Searches depth first for an order of pairs that empties the board. Each Dfs call takes the moves
 * that need no choice, then tries the remaining free pairs in order of promise and undoes those
 * that fail. All calls share one BoardState that is changed in place, so each Take has to be
 * reversed by Untake in the opposite order before another branch is tried. Solve reports the
 * outcome, and Hint takes the first pair of a solution.
 */
#include "board/BoardSolver.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace Velonti::Mosaro {

const char* SolverOutcomeName(SolverOutcome outcome) {
  switch (outcome) {
    case SolverOutcome::Solvable: return "solvable";
    case SolverOutcome::Unsolvable: return "unsolvable";
    case SolverOutcome::Unknown: return "unknown";
  }
  return "unknown";
}

namespace {

// One search over its own copy of the board. The state, remaining_ and path_ change together in
// Take and Untake and must stay in step.
class Search {
 public:
  Search(const BoardState& start, uint64_t budget) : state_(start), budget_(budget) {
    std::unordered_map<uint64_t, int> index;
    keyOf_.assign(static_cast<size_t>(state_.IdCount()), -1);
    for (int id = 0; id < state_.IdCount(); ++id) {
      if (!state_.Has(id)) continue;
      // Numbers the faces 0, 1, 2 in the order they are first met, so that counts per face can
      // live in plain vectors.
      const auto [it, added] = index.try_emplace(BoardState::MatchKey(state_.At(id)), static_cast<int>(index.size()));
      keyOf_[static_cast<size_t>(id)] = it->second;
      if (added) remaining_.push_back(0);
      ++remaining_[static_cast<size_t>(it->second)];
    }
    freeCount_.assign(remaining_.size(), 0);
    free_.assign(keyOf_.size(), 0);
  }

  SolverResult Run() {
    SolverResult result;
    // Tiles leave in matching pairs: a face with an odd count always keeps one.
    const bool odd = std::any_of(remaining_.begin(), remaining_.end(), [](int n) { return n % 2 != 0; });
    if (odd) {
      result.outcome = SolverOutcome::Unsolvable;
      return result;
    }
    const bool solved = Dfs();
    result.nodes = nodes_;
    if (solved) {
      result.outcome = SolverOutcome::Solvable;
      result.solution = path_;
    } else {
      // A failed search proves the board unsolvable only when it ran to its end; one cut off by
      // the budget proves nothing.
      result.outcome = exhausted_ ? SolverOutcome::Unknown : SolverOutcome::Unsolvable;
    }
    return result;
  }

 private:
  struct Candidate {
    BoardPair pair;
    int choices;  // free tiles of its face
    int freed;    // tiles it frees
  };

  // On failure the state and path_ are back as they were on entry; on success they are left in
  // place, so path_ is the solution.
  bool Dfs() {
    if (nodes_ >= budget_) {
      exhausted_ = true;
      return false;
    }
    ++nodes_;
    const size_t mark = path_.size();
    TakeSafeMoves();
    if (state_.Empty()) return true;
    // Looked up after the safe moves, so positions that differ only by such moves share one entry.
    if (dead_.count(state_.Key())) {
      Undo(mark);
      return false;
    }
    const std::vector<Candidate> candidates = Candidates();
    for (const Candidate& candidate : candidates) {
      Take(candidate.pair);
      if (Dfs()) return true;
      Untake();
      // Leaves before the insert below: with the budget spent, the untried branches might still
      // have led to a solution.
      if (exhausted_) {
        Undo(mark);
        return false;
      }
    }
    // Has to come before Undo, because the key must be that of the state after the safe moves, as
    // in the lookup above.
    dead_.insert(state_.Key());
    Undo(mark);
    return false;
  }

  // Marks the free tiles and counts them per face.
  void CountFree() {
    std::fill(freeCount_.begin(), freeCount_.end(), 0);
    for (int id = 0; id < state_.IdCount(); ++id) {
      // Tiles not in play are never free, so the -1 that keyOf_ holds for them is not used as an
      // index.
      const bool free = state_.IsFree(id);
      free_[static_cast<size_t>(id)] = free ? 1 : 0;
      if (free) ++freeCount_[static_cast<size_t>(keyOf_[static_cast<size_t>(id)])];
    }
  }

  // A face whose remaining tiles are all free can go at once: whatever clears the board from
  // here can take them first, since taking tiles never blocks another.
  void TakeSafeMoves() {
    for (bool took = true; took;) {
      took = false;
      CountFree();
      std::vector<int> waiting(remaining_.size(), -1);
      for (int id = 0; id < state_.IdCount(); ++id) {
        if (!free_[static_cast<size_t>(id)]) continue;
        const size_t key = static_cast<size_t>(keyOf_[static_cast<size_t>(id)]);
        // Take lowers remaining_ but not freeCount_, so a face gives one pair per pass: with 4 of
        // 4 free, the first pair leaves 4 against 2, and the next pass recounts 2 of 2 and takes
        // the other.
        if (freeCount_[key] != remaining_[key]) continue;
        if (waiting[key] < 0) {
          waiting[key] = id;
        } else {
          Take({waiting[key], id});
          waiting[key] = -1;
          took = true;
        }
      }
    }
  }

  std::vector<Candidate> Candidates() {
    CountFree();
    std::vector<std::vector<int>> byKey(remaining_.size());
    for (int id = 0; id < state_.IdCount(); ++id) {
      if (free_[static_cast<size_t>(id)]) byKey[static_cast<size_t>(keyOf_[static_cast<size_t>(id)])].push_back(id);
    }
    std::vector<Candidate> candidates;
    for (const std::vector<int>& ids : byKey) {
      for (size_t i = 0; i < ids.size(); ++i) {
        for (size_t j = i + 1; j < ids.size(); ++j) {
          const BoardPair pair{ids[i], ids[j]};
          candidates.push_back({pair, static_cast<int>(ids.size()), Freed(pair)});
        }
      }
    }
    // Fewest choices first, then most freed, which is why a and b swap places for freed: 2 choices
    // come before 3 whatever they free, and among equals 3 freed comes before 1.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
      return std::tie(a.choices, b.freed) < std::tie(b.choices, a.freed);
    });
    return candidates;
  }

  // How many blocked tiles the pair frees (its row and column neighbours).
  int Freed(const BoardPair& pair) {
    state_.Remove(pair.first);
    state_.Remove(pair.second);
    int freed = 0;
    // Two tiles with four neighbours each give at most 8. A tile standing between the pair is met
    // from both sides and must count once.
    int seen[8];
    int seenCount = 0;
    for (const int id : {pair.first, pair.second}) {
      const BoardCell c = state_.At(id).cell;
      const BoardCell around[4] = {{c.layer, c.row, c.column - 1},
                                   {c.layer, c.row, c.column + 1},
                                   {c.layer, c.row - 1, c.column},
                                   {c.layer, c.row + 1, c.column}};
      for (const BoardCell& cell : around) {
        const int other = state_.TileAt(cell);
        if (other < 0 || free_[static_cast<size_t>(other)] || std::find(seen, seen + seenCount, other) != seen + seenCount) {
          continue;
        }
        seen[seenCount++] = other;
        if (state_.IsFree(other)) ++freed;
      }
    }
    state_.Restore(pair.second);
    state_.Restore(pair.first);
    return freed;
  }

  void Take(const BoardPair& pair) {
    state_.Remove(pair.first);
    state_.Remove(pair.second);
    // Both tiles have the same face, so the index of the first one serves for the pair.
    remaining_[static_cast<size_t>(keyOf_[static_cast<size_t>(pair.first)])] -= 2;
    path_.push_back(pair);
  }

  void Untake() {
    const BoardPair pair = path_.back();
    path_.pop_back();
    state_.Restore(pair.second);
    state_.Restore(pair.first);
    remaining_[static_cast<size_t>(keyOf_[static_cast<size_t>(pair.first)])] += 2;
  }

  void Undo(size_t mark) {
    while (path_.size() > mark) Untake();
  }

  BoardState state_;
  uint64_t budget_;
  uint64_t nodes_ = 0;
  bool exhausted_ = false;
  std::vector<int> keyOf_;      // by tile id: its face's index
  std::vector<int> remaining_;  // by face: tiles in play
  std::vector<int> freeCount_;  // by face: free tiles, as last counted
  std::vector<uint8_t> free_;   // by tile id: free, as last counted
  std::vector<BoardPair> path_;
  std::unordered_set<uint64_t> dead_;
};

}  // namespace

SolverResult BoardSolver::Solve(const BoardState& state) const { return Search(state, budget_).Run(); }

std::optional<BoardPair> BoardSolver::Hint(const BoardState& state) const {
  const std::vector<BoardPair> pairs = state.Pairs();
  // A board with no free pair is answered without a search.
  if (pairs.empty()) return std::nullopt;
  const SolverResult result = Solve(state);
  if (result.outcome == SolverOutcome::Solvable && !result.solution.empty()) return result.solution.front();
  return pairs.front();
}

}  // namespace Velonti::Mosaro
