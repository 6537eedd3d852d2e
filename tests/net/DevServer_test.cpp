// The development server: files and their types, paths that try to leave the root, test controls.
#include "tools/dev-server/DevServer.h"

#include <gtest/gtest.h>

#include "net/NetTestSupport.h"

namespace {

using nettest::headerValue;
using nettest::rawGet;

class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::writeFile(dir / "secret.txt", "outside the root\n");
    for (const char* name : {"a.txt", "a.xml", "a.png", "a.jpg", "a.svg", "a.html", "a.json", "a.bin"}) {
      nettest::writeFile(dir / "root" / name, std::string("body of ") + name);
    }
    nettest::writeFile(dir / "root/sub/index.html", "<p>index</p>");
    // Two links lead out of the root, one to a file and one to the parent folder, so
    // /up/secret.txt has no dots to catch. The third link stays inside and must keep working,
    // which rules out refusing links altogether.
    std::filesystem::create_symlink(dir / "secret.txt", dir / "root/escape.txt");
    std::filesystem::create_directory_symlink(dir.path(), dir / "root/up");
    std::filesystem::create_symlink(dir / "root/a.txt", dir / "root/alias.txt");
    // A fatal failure in SetUp makes gtest skip the test body, so no test sends requests to a
    // server that did not start.
    ASSERT_TRUE(server.start()) << server.error();
  }
  nettest::TempDir dir;
  // Declared after dir so that it is destroyed first, while the folder it serves still exists.
  devsrv::DevServer server{dir / "root"};
};

TEST_F(DevServerTest, ServesFilesWithTheirContentTypes) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.txt", "text/plain; charset=utf-8"},
      {"a.xml", "application/xml"},
      {"a.png", "image/png"},
      {"a.jpg", "image/jpeg"},
      {"a.svg", "image/svg+xml"},
      {"a.html", "text/html; charset=utf-8"},
      {"a.json", "application/json"},
      {"a.bin", "application/octet-stream"},
  };
  for (auto [name, type] : cases) {
    auto a = rawGet(server.port(), std::string("/") + name);
    EXPECT_EQ(a.status, 200) << name;
    EXPECT_EQ(headerValue(a.headers, "Content-Type"), type) << name;
    EXPECT_EQ(a.body, std::string("body of ") + name);
  }
  // A path that ends in a slash is answered with the folder's index.html.
  auto index = rawGet(server.port(), "/sub/");
  EXPECT_EQ(index.status, 200);
  EXPECT_EQ(index.body, "<p>index</p>");
  auto alias = rawGet(server.port(), "/alias.txt");  // a link that stays inside is fine
  EXPECT_EQ(alias.body, "body of a.txt");
}

TEST_F(DevServerTest, NeverServesOutsideTheRoot) {
  // The same climb in several spellings: plain dots, percent-encoded dots and slashes (%2e is a
  // dot, %2f a slash), links, a double slash, backslashes and an encoded NUL before a harmless
  // extension. The last target is simply missing.
  const char* targets[] = {
      "/../secret.txt",          "/sub/../../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt",
      "/..%2fsecret.txt",        "/escape.txt",           "/up/secret.txt",     "//etc/passwd",
      "/sub/..\\..\\secret.txt", "/a.txt%00.png",         "/nothing-here.txt",
  };
  for (const char* t : targets) {
    auto a = rawGet(server.port(), t);
    EXPECT_GE(a.status, 400) << t;
    // The status alone would not show a leak in an error body, so the body is searched too: for
    // the text of secret.txt, and for "root:", which a Unix passwd file normally contains.
    EXPECT_EQ(a.body.find("outside the root"), std::string::npos) << t;
    EXPECT_EQ(a.body.find("root:"), std::string::npos) << t;
  }
}

TEST_F(DevServerTest, OverridesAnswerAndClearAgain) {
  server.setOverride("/a.txt", {.status = 503});
  EXPECT_EQ(rawGet(server.port(), "/a.txt").status, 503);
  // A second override for the same path replaces the first, and both win over the real a.txt on
  // disk.
  server.setOverride("/a.txt", {.status = 301, .location = "/a.json"});
  auto moved = rawGet(server.port(), "/a.txt");
  EXPECT_EQ(moved.status, 301);
  EXPECT_EQ(headerValue(moved.headers, "Location"), "/a.json");
  // No gen.html exists on disk. The override alone makes the page, with status 200 when none is
  // given and the type taken from the extension.
  server.setOverride("/gen.html", {.generatedBytes = 300000});
  auto gen = rawGet(server.port(), "/gen.html");
  EXPECT_EQ(gen.status, 200);
  EXPECT_EQ(gen.body.size(), 300000u);
  EXPECT_EQ(headerValue(gen.headers, "Content-Type"), "text/html; charset=utf-8");
  server.clearOverrides();
  EXPECT_EQ(rawGet(server.port(), "/a.txt").body, "body of a.txt");
  // The generated page is gone with its override, while a.txt above is read from disk again.
  EXPECT_EQ(rawGet(server.port(), "/gen.html").status, 404);
}

TEST_F(DevServerTest, CutBodyDeclaresTheWholeLengthAndStopsShort) {
  server.setOverride("/cut.txt", {.generatedBytes = 10000, .cutAfterBytes = 100});
  auto a = rawGet(server.port(), "/cut.txt");
  EXPECT_EQ(a.status, 200);
  // The header promises 10000 bytes but 100 arrive; a client can notice the cut only by comparing
  // the two.
  EXPECT_EQ(headerValue(a.headers, "Content-Length"), "10000");
  EXPECT_EQ(a.body.size(), 100u);
}

TEST_F(DevServerTest, CountsRequestsPerPath) {
  for (int i = 0; i < 3; ++i) rawGet(server.port(), "/a.txt");
  rawGet(server.port(), "/missing.txt");
  rawGet(server.port(), "/a.txt?x=1");  // the query is not part of the path
  // Three plain requests and the one with a query make 4. The missing file is counted as well, so
  // a count says that a request arrived, not that it succeeded.
  EXPECT_EQ(server.requestCount("/a.txt"), 4);
  EXPECT_EQ(server.requestCount("/missing.txt"), 1);
  EXPECT_EQ(server.requestCount("/a.json"), 0);
  server.resetCounts();
  EXPECT_EQ(server.requestCount("/a.txt"), 0);
}

TEST_F(DevServerTest, LogsOneLinePerRequest) {
  std::mutex m;
  std::vector<std::string> lines;
  server.setLogger([&](const std::string& l) {
    // The lock guards lines while the server thread appends; after stop() the test reads it
    // without the lock.
    std::lock_guard<std::mutex> lock(m);
    lines.push_back(l);
  });
  rawGet(server.port(), "/a.txt");
  rawGet(server.port(), "/nope.txt");
  server.stop();  // the logger runs on the server thread; stopping settles it
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "GET /a.txt 200");
  EXPECT_EQ(lines[1], "GET /nope.txt 404");
}

TEST_F(DevServerTest, StopEndsDelaysAndFreesThePort) {
  int port = server.port();
  // Shares the root but not the port. Its first start must fail while the fixture's server holds
  // the port, and the same object must start later once the port is free.
  devsrv::DevServer second(dir / "root");
  EXPECT_FALSE(second.start(port));  // taken
  EXPECT_FALSE(second.error().empty());

  server.setOverride("/wait.txt", {.delayMs = 60000});
  std::thread client([port] { rawGet(port, "/wait.txt"); });
  // Waits up to about five seconds for the request to be counted, so that stop() meets a delay in
  // progress and not a connection still to come.
  for (int i = 0; i < 5000 && server.requestCount("/wait.txt") == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  server.stop();  // returns although the delay had a minute to go
  // The join returns only when rawGet does, so stop() must also end the waiting client's
  // connection.
  client.join();
  EXPECT_FALSE(server.running());
  EXPECT_TRUE(second.start(port)) << second.error();
  EXPECT_EQ(rawGet(port, "/a.txt").body, "body of a.txt");
}

TEST(DevServerRoot, RefusesAMissingRoot) {
  devsrv::DevServer s("/nonexistent/folder/for/the/test");
  EXPECT_FALSE(s.start());
  EXPECT_FALSE(s.running());
}

}  // namespace
