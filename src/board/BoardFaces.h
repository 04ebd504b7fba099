#pragma once
// Which face each kind of a board shows. A picture atlas holds its faces in suits (a colour with
// its ornament) of symbols (a shape with its inner mark): face id = suit × symbols + symbol. A
// level names its kinds by face values that an author picked at will, so a board could show
// mostly one suit; the builder instead dresses a level's kinds from every suit in turn:
//   - the suits share the kinds evenly (counts differ by one at most);
//   - while a board has no more kinds than there are symbols, no two kinds share a symbol, so
//     two kinds of one suit still differ in shape and inner mark;
//   - the kinds keep their order (a smaller value gets a smaller face id).
// The faces depend only on the level's values, never on the game's random streams: every deal
// of a level looks alike. Only the look changes: the tiles keep the level's values, so matching,
// scoring and the bot go by them as before. The board keeps its faces (TilesGroup::Faces) for
// the tiles it makes again later (an undo, the gem return), and a save writes each tile's face
// beside its value, so a continued game shows the same faces.
//
//   FaceSuits suits{4, 12};
//   const BoardFaces faces = BoardFaces::Mix({3, 5, 7}, suits);   // three kinds, three suits
//   style = styleSet.GetStyleById(faces.Of(5));
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace Velonti::Mosaro {

// How an atlas lays its faces out; zero suits or symbols: faces are not in suits.
struct FaceSuits {
  int suits = 0;
  int symbols = 0;
  bool InSuits() const { return suits > 1 && symbols > 0 && suits <= 64 && symbols <= 64; }
  int Faces() const { return InSuits() ? suits * symbols : 0; }
  int SuitOf(int face) const { return face / symbols; }
  int SymbolOf(int face) const { return face % symbols; }
};

class BoardFaces {
 public:
  // The faces of a level whose simple kinds carry `values` (repeats and order do not matter).
  // Values outside the atlas's faces keep their own; so does every value when the atlas has no
  // suits.
  static BoardFaces Mix(std::span<const int32_t> values, const FaceSuits& suits);

  // The face of a value (the value itself when it was not mixed).
  int32_t Of(int32_t value) const;
  // The face of a value when it is not the value's own, else -1 (what a save writes).
  int32_t Stored(int32_t value) const;
  // Gives a value a face (a restored board's); the first face given to a value stays.
  void Set(int32_t value, int32_t face);

 private:
  std::unordered_map<int32_t, int32_t> faces_;
};

}  // namespace Velonti::Mosaro
