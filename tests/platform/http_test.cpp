// The network layer against a real server on the loopback address, and the content hosts.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/net/ContentHost.h"
#include "platform/net/HttpClient.h"
#include "support/EngineFixture.h"
#include "support/TestHttpServer.h"

namespace {

using platform::HttpClient;
using platform::HttpRequest;

// Runs the client alone until the request is done (at most a few seconds of real time).
bool Drive(HttpClient& client, const HttpRequest& request, double seconds = 10.0) {
  // The limit uses the steady clock, so a change of the system time can neither cut the wait short
  // nor stretch it. On time-out the function returns false and the test fails instead of hanging.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!request.IsDone()) {
    if (std::chrono::steady_clock::now() > until) return false;
    // Waiting for activity first keeps the loop from spinning; Poll then moves the transfer on.
    client.WaitForActivity(5);
    client.Poll();
  }
  return true;
}

// Runs a local server whose routes each produce one kind of outcome, and a client with short
// time-outs so that the failing cases end quickly. The tests drive the client by hand through
// Drive, without an engine.
class HttpTest : public ::testing::Test {
 protected:
  HttpTest() {
    platform::HttpSettings settings;
    settings.connectTimeoutSeconds = 2.0;
    // Must stay below the 1.5 seconds that /slow sleeps, or that route would answer in time and
    // its error case would vanish.
    settings.requestTimeoutSeconds = 1.0;
    settings.userAgent = "Mosaro/9.9.9";
    client = std::make_unique<HttpClient>(settings);
    auto& s = server.Raw();
    s.Get("/ok", [this](const httplib::Request& req, httplib::Response& res) {
      // Written while the server handles the request, so a test reads these two strings only after
      // the request is done.
      seenAgent = req.get_header_value("User-Agent");
      seenEncoding = req.get_header_value("Accept-Encoding");
      res.set_content("hello", "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
    s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // A chunked answer announces no length, so the client can notice the cap only while the body
      // arrives. The full body would be 20 chunks of 1000 bytes.
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 20000) {
          sink.done();
          return true;
        }
        std::string chunk(1000, 'y');
        sink.write(chunk.data(), chunk.size());
        return true;
      });
    });
    s.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
      // The header promises 1000 bytes, so the early end is recognisable as a cut-off body.
      res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;  // closes the connection after ten of the thousand bytes
        sink.write("0123456789", 10);
        return true;
      });
    });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    // The number is how many redirects remain: /hop/3 goes through 2 and 1 to 0, which is three
    // redirects before the body.
    s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int n = std::stoi(req.matches[1]);
      if (n == 0) {
        res.set_content("arrived", "text/plain");
      } else {
        res.set_redirect("/hop/" + std::to_string(n - 1));
      }
    });
    // The routes are registered before the server starts, so no request can meet a half-filled
    // table.
    server.Start();
  }

  testsupport::TestHttpServer server;
  std::unique_ptr<HttpClient> client;
  std::string seenAgent;
  std::string seenEncoding;
};

TEST_F(HttpTest, ASuccessfulGetHasTheBodyNoErrorAndItsProgress) {
  auto request = client->Get(server.Url("/ok"));
  // Get only starts the request; it completes in the polling done by Drive.
  EXPECT_FALSE(request->IsDone());
  ASSERT_TRUE(Drive(*client, *request));
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Body(), "hello");
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->BytesReceived(), 5u);
  EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
  EXPECT_EQ(seenAgent, "Mosaro/9.9.9");
  EXPECT_NE(seenEncoding.find("gzip"), std::string::npos);
  // A finished request no longer counts as active even though the test still holds it.
  EXPECT_EQ(client->ActiveCount(), 0u);
}

TEST_F(HttpTest, EveryFaultEndsTheRequestWithAnErrorText) {
  struct Case {
    const char* path;
    size_t cap;
    const char* error;  // the start of the error text; empty: any non-empty text
  };
  const Case cases[] = {
      {"/missing", platform::kDefaultBodyCap, "HTTP 404 Not Found"},
      {"/broken", platform::kDefaultBodyCap, "HTTP 500 Internal Server Error"},
      {"/big", 1000, "Response body over the limit of 1000 bytes"},
      {"/big-chunked", 1000, "Response body over the limit of 1000 bytes"},
      {"/truncated", platform::kDefaultBodyCap, ""},
      {"/slow", platform::kDefaultBodyCap, ""},       // over the whole-request time-out
      {"/to-file", platform::kDefaultBodyCap, ""},    // a redirect to another scheme
      {"/hop/4", platform::kDefaultBodyCap, ""},      // one redirect too many
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = client->Get(server.Url(c.path), c.cap);
    ASSERT_TRUE(Drive(*client, *request));
    EXPECT_FALSE(request->Error().empty());
    // Each text starts with the empty string, so for rows with an empty error the check above is
    // the one that matters.
    EXPECT_TRUE(request->Error().starts_with(c.error)) << request->Error();
    // The cap holds for failed requests too: whatever part of the body was kept may not exceed it.
    EXPECT_LE(request->Body().size(), c.cap);
  }
}

TEST_F(HttpTest, RedirectsOnTheSameSchemeAreFollowedUpToThree) {
  auto request = client->Get(server.Url("/hop/3"));
  ASSERT_TRUE(Drive(*client, *request));
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Body(), "arrived");
}

TEST_F(HttpTest, OtherSchemesAndARefusedConnectionFail) {
  auto ftp = client->Get("ftp://127.0.0.1/x");
  // An unsupported scheme is refused inside Get, so the request is already done without a single
  // Poll.
  EXPECT_TRUE(ftp->IsDone());
  EXPECT_NE(ftp->Error().find("Unsupported address"), std::string::npos);
  auto nothing = client->Get("no address at all");
  EXPECT_TRUE(nothing->IsDone());
  EXPECT_FALSE(nothing->Error().empty());

  // The address is taken while the server is up; after Stop nothing listens there, and the
  // connection attempt fails.
  const std::string refusedUrl = server.Url("/ok");
  server.Stop();
  auto refused = client->Get(refusedUrl);
  ASSERT_TRUE(Drive(*client, *refused));
  EXPECT_FALSE(refused->Error().empty());
}

TEST_F(HttpTest, FileAddressesAreRead) {
  testsupport::TempDir dir;
  // The temporary stream closes at the end of this statement, so the content is on disk before the
  // request reads it.
  std::ofstream(dir.Path() / "a.js") << "{\"a\":1}";
  auto found = client->Get("file://" + (dir.Path() / "a.js").string());
  ASSERT_TRUE(Drive(*client, *found));
  EXPECT_EQ(found->Error(), "");
  EXPECT_EQ(found->Body(), "{\"a\":1}");
  auto missing = client->Get("file://" + (dir.Path() / "b.js").string());
  ASSERT_TRUE(Drive(*client, *missing));
  EXPECT_FALSE(missing->Error().empty());
}

TEST_F(HttpTest, ARequestLetGoByItsOwnerStopsAndTheClientOutlivesNothing) {
  auto request = client->Get(server.Url("/slow"));
  // One Poll gets the transfer under way, so that letting go below interrupts a request in
  // progress.
  client->Poll();
  EXPECT_EQ(client->ActiveCount(), 1u);
  // This is the last reference held by the test. The active count falls at once, without another
  // Poll, and the Poll that follows must cope with the transfer being gone.
  request.reset();
  EXPECT_EQ(client->ActiveCount(), 0u);
  client->Poll();

  // A request that outlives its client ends with an error instead of dangling.
  auto orphan = client->Get(server.Url("/slow"));
  client.reset();
  EXPECT_TRUE(orphan->IsDone());
  EXPECT_FALSE(orphan->Error().empty());
}

class ContentHostTest : public testsupport::EngineTest {};

TEST_F(ContentHostTest, BadPathsNeverReachTheHost) {
  testsupport::TestHttpServer server;
  // The route matches each path, so a bad path that slipped through would succeed and show up in
  // the request count.
  server.Raw().Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  server.Start();
  UseContentHost(server.Url("/base/"));
  // Covers the empty path, absolute paths, dot and empty segments, a space, query and fragment
  // marks, a backslash, percent escapes, a full address and bytes outside ASCII.
  const char* bad[] = {"", "/etc/passwd", "a/../b", "..", "a//b", "a/./b", "a b", "a?b=1", "a#b", "a\\b", "a%2e%2e/b",
                       "http://evil/x", "\xc3\xa9"};
  for (const char* path : bad) {
    auto request = Engine().Host().Get(path);
    // The refusal comes without stepping the engine, so the request is done as soon as Get
    // returns.
    EXPECT_TRUE(request->IsDone()) << path;
    EXPECT_TRUE(request->Error().starts_with("Bad content path")) << path;
    auto builtIn = Engine().BuiltInHost().Get(path);
    EXPECT_TRUE(builtIn->Error().starts_with("Bad content path")) << path;
  }
  // The letters are all allowed, so the length alone makes this path unacceptable.
  EXPECT_FALSE(platform::ContentHost::IsSafePath(std::string(513, 'a')));
  // Checked before the good request below, which does reach the server.
  EXPECT_EQ(server.Requests(), 0);

  auto good = Engine().Host().Get("assets/a_b-c.js");
  ASSERT_TRUE(testsupport::RunUntilDone(Engine(), *good));
  EXPECT_EQ(good->Error(), "");
  // The base was given with a trailing slash and the path is joined with exactly one; Describe
  // below reports the base without it.
  EXPECT_EQ(good->Url(), server.Url("/base/assets/a_b-c.js"));
  EXPECT_EQ(Engine().Host().Describe(), server.Url("/base"));
}

TEST_F(ContentHostTest, TheBuiltInHostAnswersFromTheLongestMatchingProvider) {
  auto& host = Engine().BuiltInHost();
  // With no content host set, the engine uses the built-in one.
  EXPECT_EQ(&Engine().Host(), &host);
  host.Register("assets/", [](std::string_view) { return std::optional<std::string>("general"); });
  // The provider receives the whole path, prefix included, as the expected body below shows.
  host.Register("assets/month/", [](std::string_view path) -> std::optional<std::string> {
    if (path.ends_with(".js")) return std::string("month:") + std::string(path);
    return std::nullopt;
  });
  auto month = host.Get("assets/month/a.js");
  EXPECT_TRUE(month->IsDone());
  EXPECT_EQ(month->Body(), "month:assets/month/a.js");
  EXPECT_EQ(host.Get("assets/other.txt")->Body(), "general");
  // The longest match is final: when its provider returns nothing the answer is 404, though the
  // shorter assets/ provider would have answered.
  EXPECT_EQ(host.Get("assets/month/a.txt")->Error(), "HTTP 404 Not Found");
  EXPECT_EQ(host.Get("elsewhere/a.js")->Error(), "HTTP 404 Not Found");
  // The cap applies to built-in answers as well: this body has 23 bytes against a limit of 4.
  EXPECT_TRUE(host.Get("assets/month/a.js", 4)->Error().starts_with("Response body over the limit"));
}

TEST_F(ContentHostTest, TheEnginePollsRequestsInItsFrames) {
  testsupport::TestHttpServer server;
  server.Raw().Get("/a", [](const httplib::Request&, httplib::Response& res) { res.set_content("body", "text/plain"); });
  server.Start();
  UseContentHost(server.Url());
  auto request = Engine().Host().Get("a");
  // The test never calls Poll itself. WaitForActivity only waits for the network, and the request
  // advances because Step runs an engine frame.
  const bool done = testsupport::RunFramesUntil(
      Engine(), [this] { Engine().Net().WaitForActivity(5); Step(); }, [&] { return request->IsDone(); });
  ASSERT_TRUE(done);
  EXPECT_EQ(request->Body(), "body");
}

}  // namespace
