/*
 * Runs an httplib server on a background thread and lets the test's thread drive the engine's
 * network until a request is done. Start binds before the thread listens, so the port is already
 * known when it returns. The request count is raised on the server's side and read from the test,
 * hence the atomic.
 */
#include "support/TestHttpServer.h"

#include <chrono>

namespace testsupport {

TestHttpServer::TestHttpServer() {
  server_.set_read_timeout(5, 0);
  server_.set_write_timeout(5, 0);
  // One request per connection: stopping never waits for an idle kept-alive connection.
  server_.set_keep_alive_max_count(1);
  // Unhandled passes the counted request on to the routes and the mounted folder.
  server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
    ++requests_;
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

TestHttpServer::~TestHttpServer() { Stop(); }

void TestHttpServer::ServeFolder(const std::filesystem::path& folder) { server_.set_mount_point("/", folder.string()); }

void TestHttpServer::Start() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void TestHttpServer::Stop() {
  server_.stop();
  // The joinable check lets the destructor call Stop again after a test already did, or without
  // any Start.
  if (thread_.joinable()) thread_.join();
}

std::string TestHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool RunFramesUntil(platform::Engine& /*engine*/, const std::function<void()>& frame, const std::function<bool()>& done,
                    double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    // The predicate is asked before the deadline, so work finished by an overlong last frame still
    // counts as done.
    if (std::chrono::steady_clock::now() > until) return false;
    frame();
  }
  return true;
}

bool RunUntilDone(platform::Engine& engine, const platform::HttpRequest& request, double seconds) {
  return RunFramesUntil(
      engine,
      [&engine] {
        engine.Net().WaitForActivity(5);
        engine.Net().Poll();
      },
      [&request] { return request.IsDone(); }, seconds);
}

}  // namespace testsupport
