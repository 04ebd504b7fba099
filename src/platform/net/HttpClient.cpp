/*
 * Runs transfers on a single curl multi handle without blocking the caller. Start sets up an easy
 * handle whose callbacks write straight into the HttpRequest, and Poll drives the transfers, turns
 * ended ones into a result and marks them done. Client and requests point at each other with raw
 * pointers: active_ lists the requests whose easy handle is in the multi handle, and client_ is
 * set for just those. Detach undoes both sides and has to run before an easy handle is cleaned up,
 * whichever of the two objects goes first.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/base/Log.h"

namespace platform {

// What curl needs for as long as a transfer runs. Curl keeps pointers to the header list, post
// body and error buffer, so they live beside the easy handle, which is cleaned up before they go.
struct HttpRequest::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string postBody;
  char errorText[CURL_ERROR_SIZE] = {};
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {

// curl_global_init must come before other curl use; the once flag covers several clients, also on
// different threads.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string SchemeOf(std::string_view url) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

// Stands in when the status line has no phrase, as with HTTP/2, which does not send one.
const char* ReasonFor(long status) {
  switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 410: return "Gone";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "";
  }
}

// The reason phrase of a status line ("HTTP/1.1 404 Not Found" gives "Not Found").
std::string ReasonOf(std::string_view statusLine) {
  size_t pos = statusLine.find(' ');
  if (pos == std::string_view::npos) return {};
  pos = statusLine.find(' ', pos + 1);
  if (pos == std::string_view::npos) return {};
  std::string reason(statusLine.substr(pos + 1));
  while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  // Only printable text reaches the log.
  reason.erase(std::remove_if(reason.begin(), reason.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
               reason.end());
  if (reason.size() > 64) reason.resize(64);
  return reason;
}

}  // namespace

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)) {}

// Takes the easy handle out of the multi handle before transfer_, destroyed after this body,
// cleans it up.
HttpRequest::~HttpRequest() {
  if (client_) client_->Detach(*this);
}

float HttpRequest::Progress() const {
  if (done_) return 1.0f;
  if (!total_ || *total_ == 0) return 0.0f;
  // The count is of decoded bytes while the total is the announced size, so a compressed body can
  // pass it: 300 of 200 is held at 1.
  return std::min(1.0f, static_cast<float>(static_cast<double>(received_) / static_cast<double>(*total_)));
}

std::shared_ptr<HttpRequest> HttpRequest::Finished(std::string url, std::string error, std::string body, long status) {
  std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url)));
  request->body_ = std::move(body);
  request->received_ = request->body_.size();
  request->total_ = request->body_.size();
  request->status_ = status;
  request->Finish(std::move(error));
  return request;
}

void HttpRequest::Finish(std::string error) {
  error_ = std::move(error);
  done_ = true;
}

HttpClient::HttpClient(HttpSettings settings) : settings_(std::move(settings)) {
  InitCurlOnce();
  multi_ = curl_multi_init();
}

// Walks a copy of active_, because Detach erases from that list.
HttpClient::~HttpClient() {
  // Requests that outlive the client end with an error and no transfer.
  for (HttpRequest* request : std::vector<HttpRequest*>(active_)) {
    Detach(*request);
    if (!request->done_) request->Finish("Request cancelled");
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

bool HttpClient::IsSupportedUrl(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  return scheme == "http" || scheme == "https" || scheme == "file";
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string_view url, size_t bodyCap) {
  return Start(url, bodyCap, nullptr, {});
}

std::shared_ptr<HttpRequest> HttpClient::Post(std::string_view url, std::string body, std::string_view contentType,
                                              size_t bodyCap) {
  return Start(url, bodyCap, &body, contentType);
}

// Sets up and registers a transfer but moves no data; that begins with the next Poll. Failures
// come back as finished requests, never as null.
std::shared_ptr<HttpRequest> HttpClient::Start(std::string_view url, size_t bodyCap, const std::string* postBody,
                                               std::string_view contentType) {
  const std::string scheme = SchemeOf(url);
  if (!IsSupportedUrl(url)) {
    return HttpRequest::Finished(std::string(url), fmt::format("Unsupported address (only http, https and file): {}", url), {});
  }
  std::shared_ptr<HttpRequest> request(new HttpRequest(std::string(url)));
  request->bodyCap_ = bodyCap;
  request->transfer_ = std::make_unique<HttpRequest::Transfer>();
  auto& t = *request->transfer_;
  t.easy = curl_easy_init();
  if (!t.easy || !multi_) {
    request->Finish("Could not start a transfer");
    return request;
  }
  CURL* easy = t.easy;
  HttpRequest* self = request.get();
  curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
  // Poll gets from the curl handle back to the request through this pointer. It stays valid
  // because the request cannot be copied or moved and detaches itself when destroyed.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, self);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // Redirects only to the scheme the request began with.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings_.maxRedirects));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeoutSeconds * 1000.0));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.requestTimeoutSeconds * 1000.0));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // every encoding curl can decode (gzip included)
  curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str());
  // Refuses a body whose announced size is over the cap. The write callback checks again, since
  // the size may be unknown and a compressed body grows when decoded.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bodyCap));
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, self);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* r = static_cast<HttpRequest*>(user);
    const size_t bytes = size * count;
    if (r->body_.size() + bytes > r->bodyCap_) {
      // Lets Poll report the cap rather than curl's general write error.
      r->overCap_ = true;
      return 0;  // ends the transfer with a write error
    }
    r->body_.append(data, bytes);
    r->received_ = r->body_.size();
    return bytes;
  });
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, self);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* r = static_cast<HttpRequest*>(user);
    const std::string_view line(data, size * count);
    // Each response starts with a status line, so after redirects the last one is kept.
    if (line.substr(0, 5) == "HTTP/") r->statusLine_ = std::string(line.substr(0, 256));
    return size * count;
  });
  // curl calls the progress function only while this option is 0.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, self);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION,
                   +[](void* user, curl_off_t dltotal, curl_off_t /*dlnow*/, curl_off_t, curl_off_t) -> int {
                     auto* r = static_cast<HttpRequest*>(user);
                     // curl passes 0 while the size is unknown; total_ then stays empty.
                     if (dltotal > 0) r->total_ = static_cast<uint64_t>(dltotal);
                     return 0;
                   });
  if (postBody) {
    // curl does not copy POSTFIELDS, and the caller's string is gone when Post returns.
    t.postBody = *postBody;
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.postBody.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
    if (!contentType.empty()) {
      t.headers = curl_slist_append(t.headers, fmt::format("Content-Type: {}", contentType).c_str());
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    }
  }
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    request->Finish("Could not start a transfer");
    return request;
  }
  request->client_ = this;
  active_.push_back(self);
  return request;
}

// Does nothing for a request that is already detached, so one that Poll has finished can be
// destroyed later without touching the multi handle.
void HttpClient::Detach(HttpRequest& request) {
  if (request.client_ != this) return;
  if (request.transfer_ && request.transfer_->easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), request.transfer_->easy);
  request.client_ = nullptr;
  std::erase(active_, &request);
}

void HttpClient::Poll() {
  if (active_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* privateData = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
    auto* request = static_cast<HttpRequest*>(privateData);
    if (!request) continue;
    // Result and status are read now because Detach invalidates the message.
    const CURLcode code = message->data.result;
    long status = 0;
    curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
    request->status_ = status;
    std::string error;
    if (request->overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
      error = fmt::format("Response body over the limit of {} bytes", request->bodyCap_);
    } else if (code != CURLE_OK) {
      // The error buffer is more specific than the code's general text but may be empty.
      const char* detail = request->transfer_->errorText;
      error = detail[0] ? std::string(detail) : std::string(curl_easy_strerror(code));
    } else if (status >= 400) {
      // curl counts a 404 as a successful transfer, so the status decides here; a file address has
      // status 0 and passes.
      std::string reason = ReasonOf(request->statusLine_);
      if (reason.empty()) reason = ReasonFor(status);
      error = reason.empty() ? fmt::format("HTTP {}", status) : fmt::format("HTTP {} {}", status, reason);
    }
    // The easy handle has to leave the multi handle before reset cleans it up.
    Detach(*request);
    request->transfer_.reset();
    request->Finish(std::move(error));
  }
}

// Only waits until something is ready; Poll has to follow to move data. With no active request it
// returns at once.
void HttpClient::WaitForActivity(int milliseconds) {
  if (active_.empty()) return;
  int events = 0;
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds, &events);
}

}  // namespace platform
