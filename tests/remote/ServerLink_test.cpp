// Addresses relative to the maker's server.
#include "services/remote/ServerLink.h"

#include <gtest/gtest.h>

namespace {

// Each row gives a base, a link and the exact address serverLink must return. One loop checks them
// with EXPECT_EQ, so a failing row is reported and the rest still run.
struct LinkCase {
  const char* base;
  const char* link;
  const char* expected;
};

const LinkCase kCases[] = {
    {"http://127.0.0.1:8765", "remote/settings.txt", "http://127.0.0.1:8765/remote/settings.txt"},
    {"http://127.0.0.1:8765/", "/remote/settings.txt", "http://127.0.0.1:8765/remote/settings.txt"},
    {"http://127.0.0.1:8765//", "//promo/a.png", "http://127.0.0.1:8765/promo/a.png"},
    {"http://127.0.0.1:8765", "https://maker.example/r.txt", "https://maker.example/r.txt"},
    {"http://127.0.0.1:8765", "http://other/x", "http://other/x"},
    {"http://127.0.0.1:8765", "promo/a://b", "http://127.0.0.1:8765/promo/a://b"},
    {"http://127.0.0.1:8765", "", ""},
    {"", "remote/settings.txt", "remote/settings.txt"},
    {"http://127.0.0.1:8765", "a.png?x=1", "http://127.0.0.1:8765/a.png?x=1"},
};

TEST(ServerLink, JoinsRelativeLinksAndKeepsAbsoluteOnes) {
  for (const auto& c : kCases) EXPECT_EQ(remote::serverLink(c.base, c.link), c.expected) << c.base << " + " << c.link;
}

}  // namespace
