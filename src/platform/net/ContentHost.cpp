/*
 * Turns content paths into requests, either over the network or from functions registered in the
 * program. Both hosts pass the path through the same check first and answer a refusal with a
 * request that is already finished, so callers handle each outcome through HttpRequest. The
 * built-in host copies the form of network results, with status codes and the same error texts,
 * and does its work inside Get.
 */
#include "platform/net/ContentHost.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {

namespace {
// Unprintable bytes become '?' and the text is cut to 80 bytes, because a refused path can hold
// anything and ends up in an error message.
std::shared_ptr<HttpRequest> BadPath(std::string_view path) {
  std::string shown(path.substr(0, 80));
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  }
  return HttpRequest::Finished(shown, fmt::format("Bad content path: {}", shown), {});
}
}  // namespace

bool ContentHost::IsSafePath(std::string_view path) {
  if (path.empty() || path.size() > 512) return false;
  size_t start = 0;
  // The bound is <= so that a trailing '/' is refused: for "a/" the second pass starts at 2, the
  // size, and finds an empty part.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                      c == '.';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

AddressContentHost::AddressContentHost(HttpClient& client, std::string baseAddress)
    : client_(client), base_(std::move(baseAddress)) {
  while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

std::string AddressContentHost::AddressOf(std::string_view path) const { return fmt::format("{}/{}", base_, path); }

std::shared_ptr<HttpRequest> AddressContentHost::Get(std::string_view path, size_t bodyCap) {
  if (!IsSafePath(path)) return BadPath(path);
  return client_.Get(AddressOf(path), bodyCap);
}

void BuiltInContentHost::Register(std::string prefix, Provider provider) {
  for (auto& entry : providers_) {
    if (entry.first == prefix) {
      entry.second = std::move(provider);
      return;
    }
  }
  providers_.emplace_back(std::move(prefix), std::move(provider));
}

std::optional<std::string> BuiltInContentHost::Answer(std::string_view path) const {
  const Provider* best = nullptr;
  size_t bestLength = 0;
  for (const auto& [prefix, provider] : providers_) {
    // The !best test lets an empty prefix, of length 0, serve as the fallback for paths that no
    // longer prefix matches.
    if (path.starts_with(prefix) && (!best || prefix.size() > bestLength)) {
      best = &provider;
      bestLength = prefix.size();
    }
  }
  if (!best) return std::nullopt;
  return (*best)(path);
}

std::shared_ptr<HttpRequest> BuiltInContentHost::Get(std::string_view path, size_t bodyCap) {
  if (!IsSafePath(path)) return BadPath(path);
  const std::string url = fmt::format("builtin:/{}", path);
  std::optional<std::string> body = Answer(path);
  if (!body) return HttpRequest::Finished(url, "HTTP 404 Not Found", {}, 404);
  if (body->size() > bodyCap) {
    return HttpRequest::Finished(url, fmt::format("Response body over the limit of {} bytes", bodyCap), {}, 200);
  }
  return HttpRequest::Finished(url, {}, std::move(*body), 200);
}

}  // namespace platform
