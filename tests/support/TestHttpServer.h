#pragma once
// A small HTTP server for tests: 127.0.0.1 on an ephemeral port, run on a thread of its own,
// stopped when the object goes. Tests add their routes before Start.
//
//   testsupport::TestHttpServer server;
//   server.Raw().Get("/a.js", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "text/plain"); });
//   server.Start();
//   engine.Net().Get(server.Url("/a.js"));
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/scene/Engine.h"

namespace testsupport {

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  httplib::Server& Raw() { return server_; }
  // Serves the files of a folder under "/" (a static web server).
  void ServeFolder(const std::filesystem::path& folder);
  void Start();
  void Stop();
  int Port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by the path.
  std::string Url(std::string_view path = "") const;
  // Requests answered so far.
  int Requests() const { return requests_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> requests_{0};
};

// Runs frames of the engine (without a clock: only the network moves) until the request is done
// or about `seconds` of real time have passed; returns whether it is done.
bool RunUntilDone(platform::Engine& engine, const platform::HttpRequest& request, double seconds = 10.0);
// Runs frames until the predicate holds, for at most about `seconds` of real time, letting the
// network wait a little between frames.
bool RunFramesUntil(platform::Engine& engine, const std::function<void()>& frame, const std::function<bool()>& done,
                    double seconds = 10.0);

}  // namespace testsupport
