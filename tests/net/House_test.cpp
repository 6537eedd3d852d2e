// The game's components reach the web client through eng::net::Web only: neither the curl client
// nor the picture decoder is included, directly or through another header, from their folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(GAME_TEST_DIR).parent_path();

/// The project headers a file includes: the names of its `#include "..."` lines.
std::vector<std::string> includesOf(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::string_view v(line);
    auto skipSpaces = [&] {
      while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    };
    skipSpaces();
    if (!v.starts_with('#')) continue;
    v.remove_prefix(1);
    skipSpaces();
    if (!v.starts_with("include")) continue;
    v.remove_prefix(7);
    skipSpaces();
    if (!v.starts_with('"')) continue;
    v.remove_prefix(1);
    if (size_t end = v.find('"'); end != std::string_view::npos) out.emplace_back(v.substr(0, end));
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
