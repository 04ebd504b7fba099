#pragma once
// Reading asset fields from JSON: a missing field keeps its default; a field of the wrong kind
// is logged as a warning and keeps its default too, so a bad asset never stops the game.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Log.h"

namespace platform::fields {

namespace detail {
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
bool Convert(const nlohmann::json& value, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (!value.is_number_integer()) return false;
    out = value.get<T>();
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) return false;
    out = value.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
  } else if constexpr (std::is_enum_v<T>) {
    if (!value.is_number_integer()) return false;
    out = static_cast<T>(value.get<std::underlying_type_t<T>>());
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) return false;
    T items;
    for (const auto& item : value) {
      typename T::value_type v{};
      if (!Convert(item, v)) return false;
      items.push_back(std::move(v));
    }
    out = std::move(items);
  } else {
    try {
      out = value.get<T>();
    } catch (const nlohmann::json::exception&) {
      return false;
    }
  }
  return true;
}
}  // namespace detail

// Reads data[key] into out when present and of the right kind. Returns whether it was read.
template <typename T>
bool Read(const nlohmann::json& data, std::string_view key, T& out) {
  if (!data.is_object()) return false;
  const auto it = data.find(key);
  if (it == data.end() || it->is_null()) return false;
  T value = out;
  if (!detail::Convert(*it, value)) {
    log::Warning("Field '{}' has the wrong kind of value ({}); keeping its default", key, it->type_name());
    return false;
  }
  out = std::move(value);
  return true;
}

}  // namespace platform::fields
