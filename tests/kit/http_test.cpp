// HttpGet against a server of the test's own on 127.0.0.1: replies, errors, time-outs, the body cap,
// refused schemes and redirects, cancellation.
#include "kit/http.h"

#include <gtest/gtest.h>

#include "support/loopback_http_server.h"

namespace {

using testsupport::LoopbackHttpServer;

// The request is checked from the server's side: rfind at position 0 is a starts-with test, so the
// request line must open the request, while each header need only appear somewhere in it with its
// CRLF.
TEST(HttpGet, ReturnsStatusAndBodyAndSendsTheAgent) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kReply, 200, "103\r\n");
  ASSERT_TRUE(server.Listening());
  kit::HttpReply reply = kit::HttpGet(server.Url("/v/version.txt"));
  ASSERT_TRUE(reply.completed) << reply.error;
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "103\r\n");
  const std::string request = server.LastRequest();
  EXPECT_EQ(request.rfind("GET /v/version.txt HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("User-Agent: Version Cheacker\r\n"), std::string::npos) << request;
  EXPECT_NE(request.find("Cache-Control: no-cache\r\n"), std::string::npos) << request;
}

// Completed means a reply came back, not that it succeeded: a 404 is still a completed reply, with
// its status kept for the caller to judge.
TEST(HttpGet, AnErrorStatusIsACompletedReply) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kReply, 404, "missing");
  kit::HttpReply reply = kit::HttpGet(server.Url());
  ASSERT_TRUE(reply.completed) << reply.error;
  EXPECT_EQ(reply.status, 404);
}

// The silent server accepts but never answers, so only the time-out can end the call; Requests()
// being 1 shows the request was sent once and not retried.
TEST(HttpGet, AServerThatNeverAnswersEndsInTheTimeOut) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kSilent);
  kit::HttpReply reply = kit::HttpGet(server.Url());
  EXPECT_FALSE(reply.completed);
  EXPECT_FALSE(reply.error.empty());
  EXPECT_EQ(server.Requests(), 1);
}

TEST(HttpGet, NothingListeningIsAnError) {
  // The server is destroyed at the end of the inner block, so its port is known but nothing
  // listens on it any more.
  int port;
  {
    LoopbackHttpServer closed(LoopbackHttpServer::Mode::kReply);
    port = closed.Port();
  }
  std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
  // The ASCII URL is widened one char at a time into the UTF-16 string HttpGet takes.
  kit::HttpReply reply = kit::HttpGet(std::u16string(url.begin(), url.end()));
  EXPECT_FALSE(reply.completed);
}

TEST(HttpGet, BodiesAboveTheCapAreRefused) {
  struct Case {
    const char* name;
    LoopbackHttpServer::Mode mode;
    size_t bodyBytes;
  };
  // Two ways past the cap: a length announced as one byte over it, and a body that never ends,
  // which needs no body text (0 bytes).
  const Case kCases[] = {
      {"announced length above the cap", LoopbackHttpServer::Mode::kReply, kit::kHttpMaxBodyBytes + 1},
      {"endless body", LoopbackHttpServer::Mode::kEndless, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server(c.mode, 200, std::string(c.bodyBytes, '1'));
    kit::HttpReply reply = kit::HttpGet(server.Url());
    EXPECT_FALSE(reply.completed);
    // A refused reply carries no partial body.
    EXPECT_TRUE(reply.body.empty());
    EXPECT_NE(reply.error.find("larger than"), std::string::npos) << reply.error;
  }
}

TEST(HttpGet, OversizedHeadersSayWhatHappened) {
  struct Case {
    const char* name;
    std::string headers;
    const char* expected;
  };
  std::string many;
  // About 2000 lines of some 215 bytes each, none large alone, but together several hundred KB of
  // headers.
  for (int i = 0; i < 2000; ++i) many += "X-Filler-" + std::to_string(i) + ": " + std::string(200, 'h') + "\r\n";
  const Case kCases[] = {
      {"one 1 MiB header line", "X-Big: " + std::string(1 << 20, 'h') + "\r\n", "header is too large"},
      {"many header lines", many, "headers"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server(LoopbackHttpServer::Mode::kReply, 200, "103", c.headers);
    kit::HttpReply reply = kit::HttpGet(server.Url());
    EXPECT_FALSE(reply.completed);
    EXPECT_NE(reply.error.find(c.expected), std::string::npos) << reply.error;
    // The error must name the header limit, never a failure to get memory.
    EXPECT_EQ(reply.error.find("memory"), std::string::npos) << reply.error;
  }
}

// With the cap + 1 case above, this pins the limit exactly: kHttpMaxBodyBytes bytes pass, one more
// does not.
TEST(HttpGet, ABodyExactlyAtTheCapArrives) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kReply, 200, std::string(kit::kHttpMaxBodyBytes, '1'));
  kit::HttpReply reply = kit::HttpGet(server.Url());
  ASSERT_TRUE(reply.completed) << reply.error;
  EXPECT_EQ(reply.body.size(), kit::kHttpMaxBodyBytes);
}

// No server is started: each URL must be refused before any connection, and the error text must
// not be empty.
TEST(HttpGet, OnlyHttpAndHttpsAreFetched) {
  const char16_t* kUrls[] = {u"file:///etc/hostname", u"ftp://127.0.0.1/version.txt", u"gopher://127.0.0.1/",
                             u"not a url"};
  for (const char16_t* url : kUrls) {
    kit::HttpReply reply = kit::HttpGet(url);
    EXPECT_FALSE(reply.completed);
    EXPECT_FALSE(reply.error.empty());
  }
}

TEST(HttpGet, ARedirectToAnotherSchemeIsRefused) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kReply, 302, "", "Location: file:///etc/hostname\r\n");
  kit::HttpReply reply = kit::HttpGet(server.Url());
  EXPECT_FALSE(reply.completed);
  EXPECT_TRUE(reply.body.empty());
  // "rotocol" matches both "Protocol" and "protocol", so either case in the message passes.
  EXPECT_NE(reply.error.find("rotocol"), std::string::npos) << reply.error;
}

TEST(HttpGet, ARedirectWithinHttpIsFollowed) {
  // The target is started first so that its URL can be written into the Location header of the
  // redirecting server.
  LoopbackHttpServer target(LoopbackHttpServer::Mode::kReply, 200, "104\n");
  const std::u16string targetUrl = target.Url();
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kReply, 301, "",
                            "Location: " + std::string(targetUrl.begin(), targetUrl.end()) + "\r\n");
  kit::HttpReply reply = kit::HttpGet(server.Url());
  ASSERT_TRUE(reply.completed) << reply.error;
  EXPECT_EQ(reply.body, "104\n");
}

TEST(HttpGet, ACancelledRequestEndsWithAnError) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kSilent);
  // The flag is already set before the call, so the request must end as cancelled, not by the
  // silent server's time-out.
  std::atomic<bool> cancel{true};
  kit::HttpReply reply = kit::HttpGet(server.Url(), &cancel);
  EXPECT_FALSE(reply.completed);
  EXPECT_NE(reply.error.find("cancelled"), std::string::npos) << reply.error;
}

}  // namespace
