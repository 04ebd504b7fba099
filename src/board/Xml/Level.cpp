/*
 * Turns a JSON level object into a Level record and finds levels in the catalogue, by id or by a
 * random draw among those of one difficulty. The JSON constructor works through small helpers that
 * answer a wrong kind of value with absent text, 0 or an empty list, so bad data blanks a field
 * instead of stopping the load. The integer parser stands apart from that path: it is strict and
 * reports failure as an empty optional.
 */
#include "board/Xml/Level.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace Velonti::Mosaro::Xml {
namespace {

using nlohmann::json;


// The member of an object, or nullptr when the value is not an object or has no such key.
const json* Member(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  // The pointer leads into the caller's JSON, so it holds only while that object lives unchanged.
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> StringMember(const json& object, const char* key) {
  const json* value = Member(object, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

int IntMember(const json& object, const char* key) {
  const json* value = Member(object, key);
  if (value == nullptr) return 0;
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  // The library keeps signed, unsigned and floating numbers apart, so each kind needs its own
  // range test before the cast. A number out of range gives 0, not the nearest limit, and a number
  // written as a string gives 0 as well.
  switch (value->type()) {
    case json::value_t::number_integer: {
      const auto n = value->get<std::int64_t>();
      return n < kMin || n > kMax ? 0 : static_cast<int>(n);
    }
    case json::value_t::number_unsigned: {
      const auto n = value->get<std::uint64_t>();
      return n > static_cast<std::uint64_t>(kMax) ? 0 : static_cast<int>(n);
    }
    case json::value_t::number_float: {
      // Truncating before the range test keeps 2147483647.9 as 2147483647. The test must precede
      // the cast, because casting a double that int cannot hold is undefined.
      const double d = std::trunc(value->get<double>());
      if (!std::isfinite(d) || d < kMin || d > kMax) return 0;
      return static_cast<int>(d);
    }
    default:
      return 0;
  }
}

LayerInfo LayerFromJson(const json& layer) {
  LayerInfo info;
  if (!layer.is_array()) return info;
  info.Rows.reserve(layer.size());
  for (const json& row : layer) info.Rows.push_back(row.is_string() ? row.get<std::string>() : std::string());
  return info;
}

TileInfo TileFromJson(const json& image) {
  TileInfo info;
  info.Url = StringMember(image, "url");
  info.Code = StringMember(image, "code");
  info.Count = IntMember(image, "num");
  info.Value = StringMember(image, "value");
  return info;
}

// A fresh seed on every call: the next number of the game's stream when there is one (that
// stream is itself seeded from the clock unless the run was given a seed), else from the clock.
// A call counter keeps two calls apart.
std::uint64_t DrawSeed(platform::RandomGenerator* seeds) {
  static std::uint64_t calls = 0;
  ++calls;
  if (seeds) return seeds->Next();
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // The constant is odd, so different call counts give different products modulo 2^64, and two
  // calls in the same clock tick still get different seeds.
  return static_cast<std::uint64_t>(now) ^ (calls * 0x9E3779B97F4A7C15ull);
}

}  // namespace

std::optional<int> ParseDecimalInt(std::string_view text) {
  while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Also turns away a lone "+" or "-", whose sign has just been taken off.
  if (text.empty()) return std::nullopt;
  // Accumulate as a negative number: its range includes the 32-bit minimum.
  constexpr std::int64_t kLimit = -static_cast<std::int64_t>(std::numeric_limits<int>::min());
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Testing after each digit keeps the 64-bit value from overflowing, however long the text is.
    // The limit is 2147483648, so "-2147483648" passes, while "2147483648" is refused by the test
    // after the loop.
    if (magnitude > kLimit) return std::nullopt;
  }
  if (!negative && magnitude > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(negative ? -magnitude : magnitude);
}

Level::Level(const nlohmann::json& data) {
  Id = StringMember(data, "id");
  Rotation = IntMember(data, "rotation");
  Difficulty = IntMember(data, "difficulty");
  Name = StringMember(data, "name");
  if (const json* layers = Member(data, "layers"); layers != nullptr && layers->is_array()) {
    TileStructure.Layers.reserve(layers->size());
    for (const json& layer : *layers) TileStructure.Layers.push_back(LayerFromJson(layer));
  }
  if (const json* images = Member(data, "images"); images != nullptr && images->is_array()) {
    TileImages.Tile.reserve(images->size());
    for (const json& image : *images) TileImages.Tile.push_back(TileFromJson(image));
  }
}

const Level* LevelsInfo::GetLevel(std::string_view id) const {
  for (const Level& level : Levels) {
    // A level without an Id matches nothing, not even an empty text.
    if (level.Id && *level.Id == id) return &level;
  }
  return nullptr;
}

const Level* LevelsInfo::GetLevelByDifficulty(int grade, platform::RandomGenerator* seeds) const {
  std::vector<std::size_t> matching;
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    if (Levels[i].Difficulty == grade) matching.push_back(i);
  }
  // Returning before DrawSeed leaves the seed stream untouched when no level has the grade. A
  // successful draw takes one number from it, however many levels match.
  if (matching.empty()) return nullptr;
  platform::RandomGenerator generator(DrawSeed(seeds));
  const std::size_t position = matching[static_cast<std::size_t>(generator.Range(0, static_cast<int>(matching.size())))];
  platform::log::Warning("{}", position);
  return &Levels[position];
}

}  // namespace Velonti::Mosaro::Xml
