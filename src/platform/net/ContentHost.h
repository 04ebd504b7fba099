#pragma once
// Where the game's downloadable content comes from. A content host answers a path under its
// base address ("assets/mosaro/dailychallenges/03_2021_Mosaro/v3MonthChallenges0321.js"):
//
//   - AddressContentHost: an http, https or file address; requests go through the HttpClient.
//   - BuiltInContentHost: answers offline from providers the game registers by path prefix (a
//     provider makes the same bytes a published host would serve, or says it has no such file).
//
// Paths are checked before anything is asked: letters, digits, "_", "-", "." and "/" only, no
// empty, "." or ".." part, at most 512 characters. Some path parts come from downloaded data.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpClient.h"

namespace platform {

class ContentHost {
 public:
  virtual ~ContentHost() = default;
  // Starts fetching the file at the path. A bad path gives a finished request with the error
  // "Bad content path: ...".
  virtual std::shared_ptr<HttpRequest> Get(std::string_view path, size_t bodyCap = kDefaultBodyCap) = 0;
  // The host as a person reads it (the address, or "built-in").
  virtual std::string Describe() const = 0;

  static bool IsSafePath(std::string_view path);
};

class AddressContentHost : public ContentHost {
 public:
  // The base address without or with a trailing "/".
  AddressContentHost(HttpClient& client, std::string baseAddress);
  std::shared_ptr<HttpRequest> Get(std::string_view path, size_t bodyCap = kDefaultBodyCap) override;
  std::string Describe() const override { return base_; }
  // The full address of a path.
  std::string AddressOf(std::string_view path) const;

 private:
  HttpClient& client_;
  std::string base_;
};

class BuiltInContentHost : public ContentHost {
 public:
  // The file's bytes, or nullopt when the provider has no file at that path.
  using Provider = std::function<std::optional<std::string>(std::string_view path)>;

  // Paths starting with the prefix go to the provider; a later registration of the same prefix
  // replaces the earlier one; the longest matching prefix wins.
  void Register(std::string prefix, Provider provider);
  std::shared_ptr<HttpRequest> Get(std::string_view path, size_t bodyCap = kDefaultBodyCap) override;
  std::string Describe() const override { return "built-in"; }
  // The bytes a path answers with, or nullopt ("HTTP 404 Not Found") when no provider has it.
  std::optional<std::string> Answer(std::string_view path) const;

 private:
  std::vector<std::pair<std::string, Provider>> providers_;
};

}  // namespace platform
