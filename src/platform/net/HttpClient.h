#pragma once
// HTTP(S) and file requests, all driven by one transfer multiplexer that the engine polls once per
// frame, so a frame never waits on the network. A request is shared by whoever waits for it; it
// ends (and its transfer stops) when the last owner lets go of it.
//
//   auto request = engine.Net().Get("https://example.org/month.js");
//   co_await request;                       // resumes in the first frame in which it is done
//   if (!request->Error().empty()) log::Error("{}", request->Error());
//   else Use(request->Body());
//
// Only http, https and file addresses are fetched; TLS peers and host names are verified;
// redirects stay on the request's own scheme, at most HttpSettings::maxRedirects of them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Routine.h"

namespace platform {

struct HttpSettings {
  double connectTimeoutSeconds = 10.0;
  double requestTimeoutSeconds = 30.0;  // the whole request, body included
  int maxRedirects = 3;
  std::string userAgent = "Mosaro";
};

// The cap on a response body unless a request asks for another: enough for any JSON file.
inline constexpr size_t kDefaultBodyCap = 4u * 1024u * 1024u;

class HttpClient;

class HttpRequest : public AsyncOperation {
 public:
  ~HttpRequest() override;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool IsDone() const override { return done_; }
  // Bytes received against the total when it is known; 0 until the first byte.
  float Progress() const override;

  // Empty on success; otherwise the transport's message, or "HTTP 404 Not Found" for a status
  // of 400 and above. A request that is not done yet has no error.
  const std::string& Error() const { return error_; }
  // The body received (on an error, whatever arrived before it).
  const std::string& Body() const { return body_; }
  long Status() const { return status_; }
  const std::string& Url() const { return url_; }
  // Download progress: bytes so far, and the total when the server announced it.
  uint64_t BytesReceived() const { return received_; }
  std::optional<uint64_t> TotalBytes() const { return total_; }

  // A request that is already finished with this result (answers that need no transfer).
  static std::shared_ptr<HttpRequest> Finished(std::string url, std::string error, std::string body, long status = 0);

 private:
  friend class HttpClient;
  struct Transfer;
  explicit HttpRequest(std::string url);
  void Finish(std::string error);

  std::string url_;
  std::string error_;
  std::string body_;
  std::string statusLine_;
  long status_ = 0;
  uint64_t received_ = 0;
  std::optional<uint64_t> total_;
  size_t bodyCap_ = kDefaultBodyCap;
  bool overCap_ = false;
  bool done_ = false;
  HttpClient* client_ = nullptr;
  std::unique_ptr<Transfer> transfer_;
};

class HttpClient {
 public:
  explicit HttpClient(HttpSettings settings = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  const HttpSettings& Settings() const { return settings_; }
  void SetUserAgent(std::string userAgent) { settings_.userAgent = std::move(userAgent); }

  // Starts a request. An address of another scheme, or one that cannot be parsed, gives a
  // request that is already finished with an error.
  std::shared_ptr<HttpRequest> Get(std::string_view url, size_t bodyCap = kDefaultBodyCap);
  std::shared_ptr<HttpRequest> Post(std::string_view url, std::string body, std::string_view contentType,
                                    size_t bodyCap = kDefaultBodyCap);

  // Moves every transfer on as far as it can go without waiting and finishes those that ended.
  void Poll();
  // Waits up to this long for network activity (tools that run frames as fast as they can).
  void WaitForActivity(int milliseconds);
  size_t ActiveCount() const { return active_.size(); }

  // Whether the address's scheme is one the client fetches (http, https, file).
  static bool IsSupportedUrl(std::string_view url);

 private:
  friend class HttpRequest;
  std::shared_ptr<HttpRequest> Start(std::string_view url, size_t bodyCap, const std::string* postBody,
                                     std::string_view contentType);
  void Detach(HttpRequest& request);

  HttpSettings settings_;
  void* multi_ = nullptr;
  std::vector<HttpRequest*> active_;
};

}  // namespace platform
