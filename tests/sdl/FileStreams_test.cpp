// SDL's file streams as the asset reader: whole files byte for byte, and missing or unreadable ones
// told apart from empty ones.
#include "platform/sdl/FileStreams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

TEST(FileStreams, ReadsWholeFilesAndRefusesWhatIsNotOne) {
  std::string dir = test::makeTempDir();
  // Longer than one read of the stream, with every byte value (NULs and CR/LF stay as they are).
  std::string big;
  for (int i = 0; i < 200'000; ++i) big.push_back(static_cast<char>((i * 7 + i / 256) & 0xff));
  std::ofstream(dir + "/big.bin", std::ios::binary) << big;
  std::ofstream(dir + "/empty.txt", std::ios::binary).flush();
  fs::create_directories(dir + "/folder");

  std::string got = "left over";
  EXPECT_TRUE(eng::sdl::readStream(dir + "/big.bin", nullptr));
  ASSERT_TRUE(eng::sdl::readStream(dir + "/big.bin", &got));
  EXPECT_EQ(got, big);
  ASSERT_TRUE(eng::sdl::readStreamFile(dir + "/empty.txt", got));
  EXPECT_EQ(got, "");

  for (const std::string& bad : {dir + "/none.txt", std::string(), dir + "/folder"}) {
    std::string out;
    EXPECT_FALSE(eng::sdl::readStream(bad, &out)) << bad;
  }
  EXPECT_FALSE(eng::sdl::readStream(dir + "/none.txt", nullptr));
  fs::remove_all(dir);
}

}  // namespace
