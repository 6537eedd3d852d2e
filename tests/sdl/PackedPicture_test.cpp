// Pictures packed at build time: what goes in comes out pixel for pixel, and a packed file that is not
// exactly the one made from this SVG at this scale is refused, whatever was done to it.
#include <gtest/gtest.h>
#include <zstd.h>

#include <string>

#include "platform/core/Assets.h"
#include "platform/sdl/Images.h"

namespace {

const std::string kSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 40 30">)svg"
                         R"svg(<defs><linearGradient id="g"><stop offset="0" stop-color="#f00"/>)svg"
                         R"svg(<stop offset="1" stop-color="#00f"/></linearGradient></defs>)svg"
                         R"svg(<rect x="2" y="2" width="20" height="26" fill="#3a7"/>)svg"
                         R"svg(<circle cx="30" cy="15" r="9" fill="url(#g)" opacity="0.6"/></svg>)svg";

eng::TexturePtr rasterised(const std::string& svg = kSvg, float ppu = 100) {
  eng::PictureResult r = eng::decodeSvg(svg.data(), svg.size(), ppu);
  EXPECT_TRUE(r.ok()) << r.error;
  return r.texture;
}

std::string packed(const eng::Texture& t, float ppu = 100, const std::string& svg = kSvg) {
  return eng::packPicture(t, ppu, svg.data(), svg.size());
}

eng::PictureResult unpack(const std::string& file, float ppu = 100, const std::string& svg = kSvg) {
  return eng::unpackPicture(file.data(), file.size(), ppu, svg.data(), svg.size());
}

TEST(PackedPicture, GivesBackTheRasterisedPixelsAtEachScale) {
  // Flat areas (runs), a gradient (stretches copied as they are) and transparent edges.
  for (float ppu : {100.0f, 200.0f, 50.0f}) {
    eng::TexturePtr t = rasterised(kSvg, ppu);
    ASSERT_TRUE(t);
    std::string file = packed(*t, ppu);
    EXPECT_LT(file.size(), t->data().size() * 4) << "runs of one colour are stored once";
    eng::PictureResult back = unpack(file, ppu);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.texture->width(), t->width());
    EXPECT_EQ(back.texture->height(), t->height());
    EXPECT_TRUE(back.texture->data() == t->data()) << "at " << ppu << " pixels per unit";
  }
}

TEST(PackedPicture, PicturesOfOneColourOrNoRunAtAllComeBackWhole) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="7" height="3"></svg>)";
  eng::Texture flat(7, 3), noisy(7, 3), twoRuns(7, 3);
  for (int i = 0; i < 21; ++i) {
    flat.mutableData()[i] = {10, 20, 30, 255};
    noisy.mutableData()[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), 0, static_cast<uint8_t>(255 - i)};
    // A run that ends on the last pixel, a stretch too short to be a run, then a run across rows.
    twoRuns.mutableData()[i] = i < 2    ? eng::Rgba8{1, 1, 1, 1}
                               : i < 19 ? eng::Rgba8{9, 9, 9, 9}
                                        : eng::Rgba8{5, 5, 5, 5};
  }
  for (const eng::Texture* t : {&flat, &noisy, &twoRuns}) {
    eng::PictureResult back = unpack(packed(*t, 100, svg), 100, svg);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_TRUE(back.texture->data() == t->data());
  }
}

TEST(PackedPicture, IsRefusedForAnotherSourceScaleOrSize) {
  eng::TexturePtr t = rasterised();
  std::string file = packed(*t);
  std::string edited = kSvg;
  edited.replace(edited.find("#3a7"), 4, "#3a8");  // same length, other bytes
  std::string resized = kSvg;
  resized.replace(resized.find("width=\"40\""), 10, "width=\"41\"");
  EXPECT_NE(unpack(file, 100, edited).error.find("another version"), std::string::npos);
  EXPECT_NE(unpack(file, 200).error.find("another scale"), std::string::npos);
  // Packed from this very text but at a size the SVG does not ask for.
  eng::Texture wrong(41, 30);
  EXPECT_NE(unpack(packed(wrong)).error.find("the SVG asks for 40x30"), std::string::npos);
  EXPECT_FALSE(unpack(packed(*t, 100, resized), 100, resized).ok());
  EXPECT_FALSE(unpack(std::string()).ok());
  EXPECT_FALSE(unpack(kSvg).ok()) << "an SVG is not a packed picture";
}

TEST(PackedPicture, EveryFlippedByteAndEveryCutIsRefusedWithoutCrashing) {
  eng::TexturePtr t = rasterised(kSvg, 25);  // small, so every byte can be tried
  const std::string file = packed(*t, 25);
  ASSERT_TRUE(unpack(file, 25).ok());
  for (size_t i = 0; i < file.size(); ++i) {
    for (uint8_t mask : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
      std::string bad = file;
      bad[i] = static_cast<char>(bad[i] ^ mask);
      EXPECT_FALSE(unpack(bad, 25).ok()) << "byte " << i << " flipped by " << int{mask};
    }
  }
  for (size_t n = 0; n < file.size(); ++n) EXPECT_FALSE(unpack(file.substr(0, n), 25).ok()) << "cut at " << n;
  EXPECT_FALSE(unpack(file + std::string(1, '\0'), 25).ok()) << "a byte too many";
}

// A file that is whole (its length and hash fit) but whose compressed part is not what a packer writes:
// refused before anything is allocated for what it claims.
TEST(PackedPicture, ACompressedPartThatIsNotTheRunsOfThePictureIsRefused) {
  eng::TexturePtr t = rasterised(kSvg, 25);
  const std::string file = packed(*t, 25);
  auto withPayload = [&](const std::string& payload) {
    std::string out = file.substr(0, 56) + payload;
    auto put64 = [&](size_t at, uint64_t v) {
      for (int i = 0; i < 8; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put64(40, payload.size());
    put64(48, eng::hashBytes(payload.data(), payload.size()));
    return out;
  };
  auto compressed = [](const std::string& bytes) {
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    out.resize(ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 1));
    return out;
  };
  const size_t pictureBytes = t->data().size() * 4;
  struct Case {
    const char* name;
    std::string payload;
  };
  const Case cases[] = {
      {"runs far longer than the picture could need", compressed(std::string(pictureBytes * 64, '\x7f'))},
      {"runs that are not runs", compressed(std::string(pictureBytes, '\0'))},
      {"no zstd frame at all", std::string(64, 'x')},
      {"nothing", std::string()},
  };
  for (const Case& c : cases) EXPECT_EQ(unpack(withPayload(c.payload), 25).error, "packed picture damaged") << c.name;
}

TEST(PackedPicture, TheHashIsOfTheBytesAndTheirLength) {
  const std::string a = "0123456789abcdef!";
  EXPECT_EQ(eng::hashBytes(a.data(), a.size()), eng::hashBytes(std::string(a).data(), a.size()));
  EXPECT_NE(eng::hashBytes(a.data(), a.size()), eng::hashBytes(a.data(), a.size() - 1));
  EXPECT_NE(eng::hashBytes("\0", 1), eng::hashBytes("", 0));
  std::string b = a;
  b[16] = '?';  // the tail past the last whole eight bytes counts too
  EXPECT_NE(eng::hashBytes(a.data(), a.size()), eng::hashBytes(b.data(), b.size()));
}

}  // namespace
