// The game's components reach the web client through eng::net::Web only: neither the curl client
// nor the picture decoder is included, directly or through another header, from their folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(GAME_TEST_DIR).parent_path();

std::vector<std::string> includesOf(const fs::path& file) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> out;
  std::ifstream in(file);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, include)) out.push_back(m[1]);
  }
  return out;
}

/// The chain of project headers from `file` to a forbidden one; empty when there is none.
std::vector<std::string> chainTo(const fs::path& file, const std::set<std::string>& forbidden,
                                 std::set<std::string>& seen) {
  for (const std::string& inc : includesOf(file)) {
    if (forbidden.count(inc)) return {inc};
    if (!seen.insert(inc).second || !fs::exists(kRoot / inc)) continue;
    auto rest = chainTo(kRoot / inc, forbidden, seen);
    if (!rest.empty()) {
      rest.insert(rest.begin(), inc);
      return rest;
    }
  }
  return {};
}

TEST(House, ComponentsSeeTheWebInterfaceNotTheClientOrTheDecoder) {
  const std::set<std::string> forbidden = {"platform/net/HttpClient.h", "platform/sdl/Images.h"};
  int files = 0;
  for (const char* folder : {"app", "audio", "play", "services", "ads"}) {
    for (const auto& e : fs::recursive_directory_iterator(kRoot / folder)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      ++files;
      std::set<std::string> seen;
      auto chain = chainTo(e.path(), forbidden, seen);
      std::string text;
      for (const auto& c : chain) text += " -> " + c;
      EXPECT_TRUE(chain.empty()) << fs::relative(e.path(), kRoot).string() << text;
    }
  }
  EXPECT_GT(files, 20);
}

}  // namespace
