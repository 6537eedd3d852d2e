// Picture decoding: PNG and JPEG from memory with their limits, SVG at a pixels-per-unit scale.
#include "platform/sdl/Images.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net/NetTestSupport.h"

namespace {

using eng::PictureLimits;
using eng::Rgba8;
using nettest::Encoding;

// Checks that pictures held in memory decode to the right pixels, and that damaged, oversized or
// forged ones come back as errors. The fixture draws a red-over-blue picture to a temporary file
// and hands back its encoded bytes, which the tests pass on whole, cut short or with a rewritten
// header. SVG input is plain text, decoded at a chosen scale or read just for its size. Colour
// checks depend on row order: the drawing callback counts rows from the top, while
// Texture::pixel() counts them from the bottom.
const Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// GoogleTest builds a new fixture object for each test, so files written through one test's dir
// member are not shared through that member with another.
class Images : public ::testing::Test {
 protected:
  /// Bytes of a w x h picture, top half red over bottom half blue.
  std::string picture(int w, int h, Encoding enc) {
    // The name comes from size and encoding, so a PNG and a JPEG of 16 x 16 can coexist, while a
    // second picture of the same size and encoding overwrites the first.
    auto p = dir / (std::to_string(w) + "x" + std::to_string(h) + (enc == Encoding::Png ? ".png" : ".jpg"));
    // A failed ASSERT inside writePicture returns from that helper alone; the test is marked
    // failed, but control still reaches readFile below.
    nettest::writePicture(p, w, h, enc, [h](int, int y) { return nettest::redOverBlue(h, y); });
    return nettest::readFile(p);
  }
  nettest::TempDir dir;
};

TEST_F(Images, DecodesPngRowsTopFirstWithAlpha) {
  auto p = dir / "alpha.png";
  nettest::writePicture(p, 4, 2, Encoding::Png, [](int x, int y) {
    // Column 3 of row 0 is the last pixel of the top row. With a height of 2, redOverBlue paints
    // row 0 red and row 1 blue.
    return x == 3 && y == 0 ? Rgba8{10, 20, 30, 0} : nettest::redOverBlue(2, y);
  });
  std::string bytes = nettest::readFile(p);
  eng::PictureResult r = eng::decodePicture(bytes.data(), bytes.size());
  ASSERT_TRUE(r.ok()) << r.error;
  const eng::Texture& t = *r.texture;
  // The size checks are fatal because the indexing below needs a 4 x 2 picture.
  ASSERT_EQ(t.width(), 4);
  ASSERT_EQ(t.height(), 2);
  EXPECT_EQ(t.data()[0], kRed);    // stored top row first
  EXPECT_EQ(t.pixel(0, 1), kRed);  // pixel() counts rows from the bottom
  EXPECT_EQ(t.pixel(0, 0), kBlue);
  EXPECT_EQ(t.pixel(3, 1).a, 0);  // the transparent pixel of the top row
  // With a width of 4, index 3 is the end of the first stored row, the same pixel as pixel(3, 1).
  EXPECT_EQ(t.data()[3].a, 0);
}

TEST_F(Images, DecodesJpeg) {
  std::string bytes = picture(40, 20, Encoding::Jpeg);
  eng::PictureResult r = eng::decodePicture(bytes.data(), bytes.size());
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.texture->width(), 40);
  EXPECT_EQ(r.texture->height(), 20);
  // Row 17 from the bottom of 20 is row 2 from the top, hence red; row 2 from the bottom is blue.
  // Both points lie well away from the colour edge, where JPEG loss would blend the halves.
  EXPECT_TRUE(nettest::near(r.texture->pixel(5, 17), kRed));
  EXPECT_TRUE(nettest::near(r.texture->pixel(35, 2), kBlue));
}

TEST_F(Images, ReadsTheDeclaredSizeWithoutDecoding) {
  for (Encoding enc : {Encoding::Png, Encoding::Jpeg}) {
    // The sides differ, so a reader that swapped width and height would fail here.
    std::string bytes = picture(37, 11, enc);
    auto size = eng::readPictureSize(bytes.data(), bytes.size());
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 37);
    EXPECT_EQ(size->height, 11);
    // Cut inside the header: no size, no read past the end.
    EXPECT_FALSE(eng::readPictureSize(bytes.data(), enc == Encoding::Png ? 20 : 4).has_value());
  }
  const char text[] = "plain text";
  // The size includes the terminating NUL, so the reader gets 11 bytes that match no known
  // signature.
  EXPECT_FALSE(eng::readPictureSize(text, sizeof text).has_value());
  EXPECT_EQ(eng::sniffPictureFormat(text, sizeof text), eng::PictureFormat::Unknown);
}

/// Rewrites the declared size in a picture's header, leaving the rest as it was.
void forgeSize(std::string& bytes, Encoding enc, uint32_t w, uint32_t h) {
  // Writes the low n bytes of v at offset `at`, most significant first: 60000 (0xEA60) with n = 2
  // becomes EA 60. There is no bounds check, so the caller must make sure the n bytes exist.
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<char>(v >> (8 * (n - 1 - i)));
  };
  if (enc == Encoding::Png) {
    // Width follows the 8-byte signature, the 4-byte chunk length and the 4-byte type, so it
    // starts at 16, with height right after it at 20.
    put(16, w, 4);
    put(20, h, 4);
    return;
  }
  // Starts after the two-byte start marker and walks from segment to segment. The bound keeps the
  // size fields, which end at i + 8, inside the data.
  for (size_t i = 2; i + 9 < bytes.size();) {
    auto m = static_cast<uint8_t>(bytes[i + 1]);
    // The casts matter where char is signed: a byte of 0x80 or more would otherwise widen to a
    // negative number and spoil the length.
    size_t len = (static_cast<uint8_t>(bytes[i + 2]) << 8) | static_cast<uint8_t>(bytes[i + 3]);
    if (m >= 0xC0 && m <= 0xC2) {
      // After the marker come two length bytes and one precision byte, so height is at i + 5 and
      // width at i + 7. JPEG stores height first, unlike PNG.
      put(i + 5, h, 2);
      put(i + 7, w, 2);
      return;
    }
    // The length counts its own two bytes but not the two marker bytes, so a segment of length 16
    // at offset 2 leads to offset 20.
    i += 2 + len;
  }
  FAIL() << "no frame header";
}

struct RefusalCase {
  const char* name;
  Encoding enc;
  int w, h;
  // Filled in the order byte limit, width, height; {} keeps the defaults.
  PictureLimits limits;
  uint32_t forgedW, forgedH;  // 0: the header as written
  const char* error;
};

class Refusal : public Images, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, RefusesBeyondTheLimits) {
  const RefusalCase& c = GetParam();
  std::string bytes = picture(c.w, c.h, c.enc);
  // forgedW alone decides whether the header is rewritten, so a row that forges just the height
  // would have no effect.
  if (c.forgedW) forgeSize(bytes, c.enc, c.forgedW, c.forgedH);
  eng::PictureResult r = eng::decodePicture(bytes.data(), bytes.size(), c.limits);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.texture, nullptr);
  // rfind with position 0 can match only at the start, so this is a prefix test. It lets table
  // rows leave out the tail of a message, such as the actual byte count.
  EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
}

// clang-format off
const RefusalCase kRefusals[] = {
  {"PngWider",   Encoding::Png,  30, 10, {4u << 20, 29, 100},  0,      0,      "picture too large (30x10, limit 29x100)"},
  {"JpegTaller", Encoding::Jpeg, 10, 30, {4u << 20, 100, 29},  0,      0,      "picture too large (10x30, limit 100x29)"},
  {"Bytes",      Encoding::Png,  30, 10, {50, 2048, 2048},     0,      0,      "picture file too large ("},
  // A header that claims a huge picture is refused before the decoder sees it.
  {"ForgedPng",  Encoding::Png,  8,  8,  {},                   100000, 100000, "picture too large (100000x100000,"},
  {"ForgedJpeg", Encoding::Jpeg, 8,  8,  {},                   60000,  50000,  "picture too large (60000x50000,"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Limits, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Images, BadBytesAreErrorsNotCrashes) {
  std::string png = picture(16, 16, Encoding::Png);
  std::string jpg = picture(16, 16, Encoding::Jpeg);
  // Works on a copy, because the truncation cases below need the intact PNG.
  std::string zeroWidth = png;
  forgeSize(zeroWidth, Encoding::Png, 0, 16);
  // The 8-byte PNG and 3-byte JPEG cuts keep just enough to be recognised, so they expect a
  // decoding error and not the unknown-format one.
  const std::pair<std::string, const char*> cases[] = {
      {"", "not a PNG or JPEG picture"},
      {"GIF89a......", "not a PNG or JPEG picture"},
      {png.substr(0, 8), "picture does not decode"},
      {png.substr(0, png.size() / 2), "picture does not decode"},
      {jpg.substr(0, 3), "picture does not decode"},
      {zeroWidth, "picture does not decode"},
  };
  for (const auto& [bytes, error] : cases) {
    eng::PictureResult r = eng::decodePicture(bytes.data(), bytes.size());
    EXPECT_FALSE(r.ok()) << bytes.size() << " bytes";
    EXPECT_EQ(r.error.rfind(error, 0), 0u) << r.error;
  }
  EXPECT_FALSE(eng::decodePicture(nullptr, 0).ok());
}

/// A JPEG of `scans` scans: the picture's own bytes, then empty scans before its end.
std::string jpegOfScans(std::string jpeg, int scans) {
  jpeg.resize(jpeg.size() - 2);  // its end marker
  // Counting from 1 allows for the scan the picture already has, so 500 adds 499. The explicit
  // length of 11 is needed because the literal contains NUL bytes.
  for (int i = 1; i < scans; ++i) jpeg += std::string("\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00\x00", 11);
  return jpeg + "\xff\xd9";
}

TEST_F(Images, RefusesWhatTheDecoderCannotFinish) {
  using nettest::hostile::pngChunk;
  const std::string sig("\x89PNG\r\n\x1a\n", 8);
  // The 13 is needed because the data starts with a NUL, where a plain C string would end. It
  // declares a 4 x 1 picture.
  const std::string ihdr = pngChunk("IHDR", std::string("\0\0\0\4\0\0\0\1\x08\x06\0\0\0", 13));
  const std::string png = picture(16, 16, Encoding::Png);
  const std::string jpg = picture(16, 16, Encoding::Jpeg);
  // Cutting 12 bytes off the PNG removes exactly its end chunk: length, type, no data, and CRC, at
  // 4 bytes each.
  const std::pair<std::string, const char*> cases[] = {
      // Every chunk fits, and then the data ends: SDL_image's reader read on past the end for good.
      {std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x01"
                   "\x02\x03\x00\x00\x00\x84\x52\xe7\x5e\x00\x00\x00\x0c\x50\x4c\x54\x45\xff\x00\x00\x00\xff\x00\x00"
                   "\x00\xff\xff\xff\xff\xfb\x00\x60\xf6\x00\x00\x00\x02\x74\x52\x4e\x53\x00\x80\x9b\x42\x60\x82",
                   71),
       "picture does not decode (PNG without its end chunk)"},
      {sig + ihdr + pngChunk("gAMA", std::string("\0\0\xb1\x8f", 4)),
       "picture does not decode (PNG without its end chunk)"},
      {png.substr(0, png.size() - 12), "picture does not decode (PNG without its end chunk)"},
      {sig + ihdr + pngChunk("IEND", ""), "picture does not decode (PNG without image data)"},
      {jpegOfScans(jpg, 501), "picture does not decode (JPEG of 501 scans, limit 500)"},
  };
  for (const auto& [bytes, error] : cases) {
    // Compares the whole message, unlike the prefix checks elsewhere, so a change of wording or of
    // the scan limit shows up here.
    EXPECT_EQ(eng::checkPicture(bytes.data(), bytes.size()), error) << bytes.size() << " bytes";
  }
  // What is within the limits still decodes.
  const std::string scans = jpegOfScans(jpg, 500);
  // An empty string means no objection. The scan limit is inclusive: 500 passes, while 501 is
  // refused above.
  EXPECT_EQ(eng::checkPicture(scans.data(), scans.size()), "");
  EXPECT_TRUE(eng::decodePicture(png.data(), png.size()).ok());
}

TEST_F(Images, OnlyTheSniffedFormatsDecoderSeesTheBytes) {
  // JPEG signature and a frame header, then an SVG: no JPEG decoder takes it, and before the fix
  // SDL_image handed it on to its SVG reader, which rasterised it at the size the SVG declares.
  const std::string bytes = std::string("\xff\xd8\xff\xce\x74\x24\x1e\x01\x5b\x04\x04", 11) +
                            R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                            R"(<rect width="40" height="20" fill="red"/></svg>)";
  eng::PictureResult r = eng::decodePicture(bytes.data(), bytes.size());
  EXPECT_FALSE(r.ok());
  // The prefix shows that the bytes were taken for a known format and failed in decoding;
  // unrecognised data reports "not a PNG or JPEG picture".
  EXPECT_EQ(r.error.rfind("picture does not decode", 0), 0u) << r.error;
}

// ---- SVG ----

/// 40 x 20 at its own size: red over blue.
const std::string kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
                         R"(<rect x="0" y="0" width="40" height="10" fill="#ff0000"/>)"
                         R"(<rect x="0" y="10" width="40" height="10" fill="#0000ff"/></svg>)";

TEST_F(Images, RasterisesSvgAtPixelsPerUnit) {
  // The scale is relative to 100, which gives the SVG's own size: at 250, 40 x 20 becomes 100 x
  // 50.
  const struct {
    float ppu;
    int w, h;
  } cases[] = {{100, 40, 20}, {50, 20, 10}, {250, 100, 50}};
  for (const auto& c : cases) {
    eng::PictureResult r = eng::decodeSvg(kSvg.data(), kSvg.size(), c.ppu);
    ASSERT_TRUE(r.ok()) << c.ppu << ": " << r.error;
    const eng::Texture& t = *r.texture;
    EXPECT_EQ(t.width(), c.w) << c.ppu;
    EXPECT_EQ(t.height(), c.h) << c.ppu;
    // Samples one pixel in from two opposite corners. At 50 the picture is 20 x 10, so these are
    // (1, 8) in the red half and (18, 1) in the blue. The tolerance is tighter than the default,
    // which allows for JPEG loss.
    EXPECT_TRUE(nettest::near(t.pixel(1, t.height() - 2), kRed, 8)) << c.ppu;
    EXPECT_TRUE(nettest::near(t.pixel(t.width() - 2, 1), kBlue, 8)) << c.ppu;
  }
}

TEST_F(Images, LoadsSvgFilesAndReportsBadOnes) {
  nettest::writeFile(dir / "art.svg", kSvg);
  eng::PictureResult r = eng::loadSvgFile((dir / "art.svg").string(), 100);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.texture->width(), 40);
  // The texture is named after the path exactly as it was passed in.
  EXPECT_EQ(r.texture->name(), (dir / "art.svg").string());

  nettest::writeFile(dir / "junk.svg", "this is not svg");
  const struct {
    std::string path;
    float ppu;
    PictureLimits limits;
  } bad[] = {
      {(dir / "none.svg").string(), 100, {}},
      {(dir / "junk.svg").string(), 100, {}},
      {(dir / "art.svg").string(), 0, {}},
      {(dir / "art.svg").string(), -5, {}},
      {(dir / "art.svg").string(), 1000, {4u << 20, 300, 300}},  // 400 x 200 > 300 wide
  };
  for (const auto& b : bad) {
    eng::PictureResult e = eng::loadSvgFile(b.path, b.ppu, b.limits);
    EXPECT_FALSE(e.ok()) << b.path << " at " << b.ppu;
    // Requires some message but does not fix its wording.
    EXPECT_FALSE(e.error.empty());
  }
}

}  // namespace

namespace {

struct SvgSizeCase {
  const char* name;
  const char* text;
  int w, h;  // 0: no size
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace.
// Failures then show the case name instead of the struct's raw bytes.
void PrintTo(const SvgSizeCase& c, std::ostream* os) { *os << c.name; }

class SvgSize : public ::testing::TestWithParam<SvgSizeCase> {};

TEST_P(SvgSize, ReadFromItsOwnHeader) {
  const SvgSizeCase& c = GetParam();
  std::string text = c.text;
  auto size = eng::readPictureSize(text.data(), text.size());
  if (c.w == 0) {
    EXPECT_FALSE(size.has_value());
    eng::PictureLimits svg;
    // With SVG switched on, the refusal cannot be put down to that flag being off.
    svg.svg = true;
    EXPECT_FALSE(eng::decodePicture(text.data(), text.size(), svg).ok());
    return;
  }
  EXPECT_EQ(eng::sniffPictureFormat(text.data(), text.size()), eng::PictureFormat::Svg);
  ASSERT_TRUE(size.has_value());
  // Sizes are in pixels at 96 to the inch, so 0.5in gives 48. A missing side follows the viewBox
  // shape: width 150 on 300 x 200 gives 150 * 200 / 300 = 100. Percentages fall back to the
  // viewBox, and 1e300 is expected as 1000000000, which still fits an int.
  EXPECT_EQ(size->width, c.w);
  EXPECT_EQ(size->height, c.h);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Headers, SvgSize, ::testing::Values(
  SvgSizeCase{"Pixels",        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40px" height="20"/>)", 40, 20},
  SvgSizeCase{"Inches",        R"(<svg width='1in' height='0.5in'/>)", 96, 48},
  SvgSizeCase{"ViewBoxOnly",   R"(<svg viewBox="0 0 300,200"/>)", 300, 200},
  SvgSizeCase{"WidthAndShape", R"(<svg width="150" viewBox="0 0 300 200"/>)", 150, 100},
  SvgSizeCase{"PercentWidth",  R"(<svg width="100%" height="100%" viewBox="-5 -5 64 32"/>)", 64, 32},
  SvgSizeCase{"Prolog",        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- art -->\n<svg\n width=\"12\"\n height=\"7\">", 12, 7},
  SvgSizeCase{"Huge",          R"(<svg width="1e300" height="30000"/>)", 1000000000, 30000},
  SvgSizeCase{"NoSize",        R"(<svg xmlns="http://www.w3.org/2000/svg"><path d="M0 0H9e9V9e9"/></svg>)", 0, 0},
  SvgSizeCase{"OneSideOnly",   R"(<svg width="40"/>)", 0, 0},
  SvgSizeCase{"BadViewBox",    R"(<svg viewBox="0 0 -3 5"/>)", 0, 0},
  SvgSizeCase{"NotSvg",        R"(<html><body><svg width="4" height="4"/></body></html>)", 0, 0},
  SvgSizeCase{"UnclosedTag",   R"(<svg width="40" height="2)", 0, 0}),
  [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
