/*
 * Checks a brush that edits a picture's pixels and keeps a running coverage figure. Creating the
 * component swaps the sprite for one on a private copy of the texture and counts the pixels whose
 * four channels are above zero; a brush pass then alters a rectangle around the tip and the count
 * follows. Clear sets alpha to 0 and Draw copies from TargetTexture. Coverage is the present count
 * as a percentage of CountPixels, so the tests compare it with full recounts as well as comparing
 * pixels.
 */
#include "play/paint/Paint.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/core/BuiltinComponents.h"
#include "support/Harness.h"

using eng::Rgba8;
using eng::TexturePtr;

namespace {

constexpr Rgba8 kOpaque{200, 150, 100, 255};
constexpr Rgba8 kTarget{10, 220, 30, 255};

TexturePtr solid(int w, int h, Rgba8 c) {
  auto t = std::make_shared<eng::Texture>(w, h);
  for (auto& p : t->mutableData()) p = c;
  return t;
}

// A picture object with a brush on it, and a brush tip, in a scene with a camera.
class PaintTest : public ::testing::Test {
 protected:
  test::Harness h;
  eng::GameObject* pic = nullptr;
  eng::GameObject* tip = nullptr;
  Paint* paint = nullptr;
  TexturePtr authored;

  bool loaded = false;

  // May run more than once in a test: the scene is loaded the first time only, and later calls add
  // another picture and tip that the members then point to. The sprite must be set before Paint is
  // added, since Paint takes its copy at that moment.
  void make(TexturePtr picture, eng::Vec3 at = {}) {
    if (!loaded) h.loadJson(R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
    loaded = true;
    authored = picture;
    pic = h.world.createObject("Picture");
    pic->setWorldPosition(at);
    auto* r = pic->add<eng::SpriteRenderer>();
    r->sprite = eng::Sprite::create(picture, {0, 0, picture->width(), picture->height()}, {0.5f, 0.5f}, 100);
    paint = pic->add<Paint>();
    tip = h.world.createObject("Tip");
  }
  eng::Texture& tex() { return *paint->pictureTexture(); }
  // Every pixel whose value differs from `before`, as the rectangle that bounds them (empty: none).
  static eng::IntRect changedBounds(const eng::Texture& t, const std::vector<Rgba8>& before) {
    int x0 = t.width(), y0 = t.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x)
        if (t.pixel(x, y) != before[static_cast<size_t>(t.height() - 1 - y) * t.width() + x]) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  // The slow reference for the running count: it applies the component's own rule to every pixel
  // afresh.
  static int64_t recount(const eng::Texture& t) {
    int64_t n = 0;
    for (auto& p : t.data()) n += Paint::counted(p);
    return n;
  }
};

// dx and dy are taken at 100 pixels a unit. For dx = -0.255 in a picture 200 wide the centre is
// -25 + 100 = 75, and a width of 6 gives columns 72 to 77.
struct BrushCase {
  const char* name;
  int picW, picH;
  float dx, dy;  // tip offset from the picture centre, world units
  int rectW, rectH;
  eng::IntRect edited;  // columns and rows from the bottom; empty when nothing is edited
};
void PrintTo(const BrushCase& c, std::ostream* os) { *os << c.name; }

// Rectangles cover [c - size/2, c + size/2) with c = trunc(offset × 100) + size/2 of the picture.
const BrushCase kBrushCases[] = {
    {"width 5 height 4 at the centre", 200, 200, 0, 0, 5, 4, {98, 98, 4, 4}},
    {"width 1 edits nothing", 200, 200, 0, 0, 1, 6, {}},
    {"height 0 edits nothing", 200, 200, 0, 0, 6, 0, {}},
    {"negative width edits nothing", 200, 200, 0, 0, -6, 6, {}},
    {"half a unit right is column 150", 200, 200, 0.5f, 0, 2, 2, {149, 99, 2, 2}},
    {"-0.004 units truncates to column 100", 200, 200, -0.004f, 0, 2, 2, {99, 99, 2, 2}},
    {"fractions truncate toward zero", 200, 200, -0.255f, 0.377f, 6, 6, {72, 134, 6, 6}},
    {"odd picture sizes halve down", 201, 99, 0, 0, 4, 4, {98, 47, 4, 4}},
    {"lower-left corner is clipped", 200, 200, -1, -1, 10, 10, {0, 0, 5, 5}},
    {"upper-right corner is clipped", 200, 200, 1, 1, 10, 8, {195, 196, 5, 4}},
    {"wider than the picture", 20, 10, 0, 0, 100, 4, {0, 3, 20, 4}},
    {"wholly outside edits nothing", 200, 200, 3, 0, 10, 10, {}},
    {"far away edits nothing", 200, 200, 1e30f, -1e30f, 10, 10, {}},
};

class BrushGeometry : public PaintTest, public ::testing::WithParamInterface<BrushCase> {};

TEST_P(BrushGeometry, EditsExactlyTheBrushRectangleAndUploadsOnlyIt) {
  const BrushCase& c = GetParam();
  for (Paint::PaintType mode : {Paint::PaintType::Clear, Paint::PaintType::Draw}) {
    SCOPED_TRACE(mode == Paint::PaintType::Clear ? "Clear" : "Draw");
    // The picture stands away from the origin, so the brush has to work from the tip's offset and
    // not from its world position.
    make(solid(c.picW, c.picH, kOpaque), {1.5f, -0.5f});
    tip->setWorldPosition(pic->worldPosition() + eng::Vec3{c.dx, c.dy, 0});
    paint->TargetTexture = solid(c.picW, c.picH, kTarget);
    paint->RectPaint_Width = c.rectW;
    paint->RectPaint_Height = c.rectH;
    std::vector<Rgba8> before = tex().data();
    // Building the copy may leave an upload pending; clearing it makes the later check see this
    // pass alone.
    tex().clearPendingUpload();

    if (mode == Paint::PaintType::Clear)
      paint->ClearTexure(tip);
    else
      paint->PaintTexture(tip);

    eng::IntRect got = changedBounds(tex(), before);
    EXPECT_EQ(got.x, c.edited.x);
    EXPECT_EQ(got.y, c.edited.y);
    EXPECT_EQ(got.w, c.edited.w);
    EXPECT_EQ(got.h, c.edited.h);
    Rgba8 want = mode == Paint::PaintType::Clear ? Rgba8{kOpaque.r, kOpaque.g, kOpaque.b, 0} : kTarget;
    for (int y = c.edited.y; y < c.edited.y + c.edited.h; ++y)
      for (int x = c.edited.x; x < c.edited.x + c.edited.w; ++x) ASSERT_EQ(tex().pixel(x, y), want);
    // The upload is the edited rectangle alone, in top-down rows.
    eng::IntRect up = tex().pendingUpload();
    if (c.edited.empty()) {
      EXPECT_TRUE(up.empty());
    } else {
      EXPECT_EQ(up.x, c.edited.x);
      // The upload counts rows from the top: rows 134 to 139 of a picture 200 high start at 200 -
      // 134 - 6 = 60.
      EXPECT_EQ(up.y, c.picH - c.edited.y - c.edited.h);
      EXPECT_EQ(up.w, c.edited.w);
      EXPECT_EQ(up.h, c.edited.h);
    }
    int64_t editedPixels = int64_t{c.edited.w} * c.edited.h;
    // kTarget has no zero channel, so Draw leaves the count full. For Clear, 16 edited pixels of
    // 40000 give 39984 × 100 / 40000 = 99.96. The comparison is exact, so the order of the float
    // operations matters here.
    float want100 = mode == Paint::PaintType::Clear
                        ? static_cast<float>(int64_t{c.picW} * c.picH - editedPixels) * 100.0f / paint->CountPixels
                        : 100.0f;
    EXPECT_EQ(paint->CheckPixel(), want100);
    // The authored picture is never touched.
    for (auto& p : authored->data()) ASSERT_EQ(p, kOpaque);
  }
}

INSTANTIATE_TEST_SUITE_P(Paint, BrushGeometry, ::testing::ValuesIn(kBrushCases), [](const auto& info) {
  std::string n;
  // Test names may hold letters, digits and underscores, so other characters become underscores.
  // The cast keeps isalnum defined for negative char values.
  for (const char* s = info.param.name; *s; ++s) n += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
  return n;
});

TEST_F(PaintTest, CountsOnlyPixelsWithEveryChannelAboveZero) {
  const struct {
    Rgba8 c;
    bool counted;
  } kPixels[] = {
      {{255, 0, 0, 255}, false}, {{0, 0, 0, 255}, false}, {{200, 150, 100, 0}, false},  {{0, 9, 9, 9}, false},
      {{9, 9, 0, 9}, false},     {{1, 1, 1, 1}, true},    {{255, 255, 255, 255}, true}, {{128, 64, 32, 200}, true},
  };
  // Each kind of pixel fills a column of three, and three kinds count, so 9 is expected of 24.
  auto t = std::make_shared<eng::Texture>(static_cast<int>(std::size(kPixels)), 3);
  int expected = 0;
  for (int x = 0; x < t->width(); ++x)
    for (int y = 0; y < t->height(); ++y) {
      t->setPixel(x, y, kPixels[x].c);
      expected += kPixels[x].counted;
    }
  make(t);
  EXPECT_EQ(paint->CountPixels, expected);
  EXPECT_FLOAT_EQ(paint->CheckPixel(), 100.0f);

  // Copying pure red over the counted pixels makes them uncounted.
  paint->TargetTexture = solid(t->width(), t->height(), {255, 0, 0, 255});
  paint->RectPaint_Width = 100;
  paint->RectPaint_Height = 100;
  paint->PaintTexture(tip);
  EXPECT_EQ(paint->CheckPixel(), 0.0f);
  EXPECT_EQ(recount(tex()), 0);
}

TEST_F(PaintTest, CreationAddsToTheAuthoredCountAndClearAwakeClearsAfterIt) {
  // paint_square.svg: 40 × 30 pixels of one opaque colour.
  h.loadJson(R"({"objects": [
    {"name": "Picture", "components": [
      {"type": "SpriteRenderer", "sprite": "paint_square.svg"},
      {"type": "Paint", "ClearAwake": true, "CountPixels": 5}]}]})");
  auto* p = h.find("Picture")->get<Paint>();
  ASSERT_NE(p->pictureTexture(), nullptr);
  // The count is added to the authored 5, giving 1205. It must be taken before ClearAwake empties
  // the picture, because pixels with alpha 0 do not count and the result would stay 5.
  EXPECT_EQ(p->CountPixels, 5 + 40 * 30);
  h.step();
  EXPECT_EQ(p->CheckPixel(), 0.0f);
  EXPECT_EQ(p->CountPixels, 5 + 40 * 30);
  for (auto& px : p->pictureTexture()->data()) ASSERT_EQ(px.a, 0);
  // The shared asset keeps its pixels, so the next load starts from the authored picture.
  std::string err;
  TexturePtr asset = h.assets.texture("paint_square.svg", err);
  ASSERT_NE(asset, nullptr) << err;
  EXPECT_NE(asset, p->pictureTexture());
  EXPECT_EQ(recount(*asset), 40 * 30);
}

TEST_F(PaintTest, ShowsItsOwnCopyThroughASpriteOfTheSameShape) {
  auto t = solid(64, 32, kOpaque);
  h.loadJson(R"({"objects": []})");
  pic = h.world.createObject("Picture");
  auto* r = pic->add<eng::SpriteRenderer>();
  // The sprite shows a 32 × 16 part of a 64 × 32 texture; the replacement must keep region, pivot
  // and pixels per unit, or the picture would shift or change size on screen.
  r->sprite = eng::Sprite::create(t, {0, 16, 32, 16}, {0.25f, 0.75f}, 50);
  paint = pic->add<Paint>();
  ASSERT_NE(r->sprite->texture, t);
  EXPECT_EQ(r->sprite->texture, paint->pictureTexture());
  EXPECT_EQ(r->sprite->rect.x, 0);
  EXPECT_EQ(r->sprite->rect.y, 16);
  EXPECT_EQ(r->sprite->rect.w, 32);
  EXPECT_EQ(r->sprite->rect.h, 16);
  EXPECT_EQ(r->sprite->pivot, (eng::Vec2{0.25f, 0.75f}));
  EXPECT_EQ(r->sprite->pixelsPerUnit, 50);
}

TEST_F(PaintTest, ClearAllKeepsColoursAndFillAllChangesNothing) {
  auto t = solid(30, 20, kOpaque);
  // Red does not count towards coverage but must lose its alpha like the rest, which the loop over
  // all pixels checks.
  t->setPixel(3, 4, {255, 0, 0, 255});
  make(t);
  std::vector<Rgba8> before = tex().data();
  paint->FillAll();
  EXPECT_EQ(tex().data(), before);
  EXPECT_FLOAT_EQ(paint->CheckPixel(), 100.0f);

  tex().clearPendingUpload();
  paint->ClearAll();
  for (size_t i = 0; i < before.size(); ++i)
    ASSERT_EQ(tex().data()[i], (Rgba8{before[i].r, before[i].g, before[i].b, 0}));
  EXPECT_EQ(paint->CheckPixel(), 0.0f);
  EXPECT_EQ(tex().pendingUpload().w, 30);
  EXPECT_EQ(tex().pendingUpload().h, 20);
  // FillAll does not bring back a cleared picture; coverage stays 0.
  paint->FillAll();
  EXPECT_EQ(paint->CheckPixel(), 0.0f);
}

TEST_F(PaintTest, RubbingTwiceChangesNothingFurther) {
  make(solid(100, 100, kOpaque));
  paint->RectPaint_Width = paint->RectPaint_Height = 20;
  paint->ClearTexure(tip);
  std::vector<Rgba8> once = tex().data();
  float coverage = paint->CheckPixel();
  // 400 of 10000 pixels are cleared, leaving 96 %. The second pass meets pixels that no longer
  // count and must not subtract them again.
  EXPECT_FLOAT_EQ(coverage, 96.0f);
  paint->ClearTexure(tip);
  EXPECT_EQ(tex().data(), once);
  EXPECT_EQ(paint->CheckPixel(), coverage);
}

TEST_F(PaintTest, RunsOnePassAFrameInItsModeAndNoneWhilePaused) {
  make(solid(100, 100, kOpaque), {-2, 1});
  paint->TargetTexture = solid(100, 100, kTarget);
  paint->RectPaint_Width = paint->RectPaint_Height = 10;
  paint->SetTargetBegin(tip);
  tip->setWorldPosition({-2, 1, 0});
  std::vector<Rgba8> before = tex().data();

  paint->myType = Paint::PaintType::Default;
  h.step(3);
  EXPECT_EQ(tex().data(), before);

  h.world.setTimeScale(0);
  paint->myType = Paint::PaintType::Draw;
  h.step(3);
  EXPECT_EQ(tex().data(), before);

  h.world.setTimeScale(1);
  h.step();
  // The brush of 10 covers columns 45 to 54, so 60 is untouched until the tip moves 0.1 to the
  // right and the range becomes 55 to 64.
  EXPECT_EQ(tex().pixel(50, 50), kTarget);
  EXPECT_EQ(tex().pixel(60, 50), kOpaque);
  // The pass follows the tip as it moves.
  tip->setWorldPosition({-1.9f, 1, 0});
  h.step();
  EXPECT_EQ(tex().pixel(60, 50), kTarget);
}

TEST_F(PaintTest, WithoutATipTheBrushFollowsThePointer) {
  make(solid(400, 300, kOpaque), {1, 0.5f});
  paint->RectPaint_Width = paint->RectPaint_Height = 10;
  paint->myType = Paint::PaintType::Clear;
  // Nothing is pressed here: with no tip set, the pointer's position alone guides the brush.
  h.moveTo({1.255f, -0.555f});
  std::vector<Rgba8> before = tex().data();
  h.step();
  // Offset (0.255, -1.055): centre column 25 + 200, row -105 + 150.
  eng::IntRect got = changedBounds(tex(), before);
  EXPECT_EQ(got.x, 220);
  EXPECT_EQ(got.y, 40);
  EXPECT_EQ(got.w, 10);
  EXPECT_EQ(got.h, 10);
}

TEST_F(PaintTest, DrawWithoutAFinishedPictureOrASmallerOnePaintsOnlyWhatItHas) {
  make(solid(40, 40, kOpaque));
  paint->RectPaint_Width = paint->RectPaint_Height = 40;
  std::vector<Rgba8> before = tex().data();
  // With no TargetTexture there is nothing to copy, and the pass leaves the picture as it was.
  paint->PaintTexture(tip);
  EXPECT_EQ(tex().data(), before);

  // Pixels the finished picture does not have are skipped like pixels outside the picture.
  paint->TargetTexture = solid(10, 20, kTarget);
  paint->PaintTexture(tip);
  // The two pictures are matched at the lower-left corner, so the 10 × 20 target changes just that
  // corner of the 40 × 40 one.
  eng::IntRect got = changedBounds(tex(), before);
  EXPECT_EQ(got.x, 0);
  EXPECT_EQ(got.y, 0);
  EXPECT_EQ(got.w, 10);
  EXPECT_EQ(got.h, 20);
}

TEST_F(PaintTest, NothingCountedGivesZeroCoverage) {
  make(solid(10, 10, {0, 0, 0, 255}));
  // Opaque black has zero colour channels, so the divisor is 0 and coverage must come out as 0,
  // not as the NaN of 0 / 0.
  EXPECT_EQ(paint->CountPixels, 0);
  EXPECT_EQ(paint->CheckPixel(), 0.0f);
}

// After any mix of strokes, over the edges too, the running count equals a full recount and every
// pixel is what the brush rectangle, written out pixel by pixel, makes of it. Sizes around the
// brush's four-pixel steps and narrower than them.
struct StrokeCase {
  int w, h;
};
class RandomStrokes : public PaintTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(RandomStrokes, CoverageMatchesAFullRecountAndPixelsMatchTheRectangleRule) {
  const int W = GetParam().w, H = GetParam().h;
  // The seed depends on the size alone, so a failing pass can be reproduced.
  std::mt19937 rng(20240611 + W * 31 + H);
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  // Channels at 0 leave about a third of the picture uncounted, and a fifth of the finished one.
  auto randomPixel = [&](int zeroOneIn) -> Rgba8 {
    auto ch = [&]() { return static_cast<uint8_t>(pick(zeroOneIn) == 0 ? 0 : 1 + pick(255)); };
    return {ch(), ch(), ch(), ch()};
  };
  auto picture = std::make_shared<eng::Texture>(W, H);
  for (auto& p : picture->mutableData()) p = randomPixel(4);
  make(picture);
  auto target = std::make_shared<eng::Texture>(W, H);
  for (auto& p : target->mutableData()) p = randomPixel(20);
  paint->TargetTexture = target;
  // The recount below divides by this number, so a picture with nothing counted would be useless
  // here.
  ASSERT_GT(paint->CountPixels, 0);
  const int64_t authoredCount = paint->CountPixels;
  eng::Texture want = *picture;

  bool above100 = false;
  for (int pass = 0; pass < 400; ++pass) {
    // Centres from 40 pixels beyond one edge to 40 beyond the other.
    const int dx = pick(W + 80) - (W + 80) / 2, dy = pick(H + 80) - (H + 80) / 2;
    tip->setWorldPosition({dx / 100.0f, dy / 100.0f, 0});
    paint->RectPaint_Width = pick(70);
    paint->RectPaint_Height = pick(70);
    const eng::Vec3 at = tip->worldPosition();
    // The centre is worked out from the stored float position and not from dx, because dx / 100
    // times 100 may fall just short of the whole number and be truncated one lower.
    const int cx = static_cast<int>(at.x * 100.0f) + W / 2, cy = static_cast<int>(at.y * 100.0f) + H / 2;
    const int hw = paint->RectPaint_Width / 2, hh = paint->RectPaint_Height / 2;
    // Passes 96, 193, 290 and 387 clear everything; of the others about two in three draw and one
    // in three clears.
    const int kind = pass % 97 == 96 ? 2 : (pick(3) ? 0 : 1);
    if (kind == 2) {
      paint->ClearAll();
      for (auto& p : want.mutableData()) p.a = 0;
    } else {
      if (kind == 0)
        paint->PaintTexture(tip);
      else
        paint->ClearTexure(tip);
      // Halving before use means that odd sizes lose a pixel, and 0 and 1 give an empty loop.
      for (int x = cx - hw; x < cx + hw; ++x)
        for (int y = cy - hh; y < cy + hh; ++y) {
          if (!want.inside(x, y)) continue;
          Rgba8 p = want.pixel(x, y);
          want.setPixel(x, y, kind == 0 ? target->pixel(x, y) : Rgba8{p.r, p.g, p.b, 0});
        }
    }
    ASSERT_TRUE(tex().data() == want.data()) << "pass " << pass;
    float full = static_cast<float>(recount(tex())) * 100.0f / static_cast<float>(authoredCount);
    ASSERT_EQ(paint->CheckPixel(), full) << "pass " << pass;
    // CountPixels stays as it was at creation, so coverage has no upper limit of 100.
    above100 |= full > 100.0f;
  }
  // Draw copied counted pixels where the picture had none.
  if (W * H > 100) {
    EXPECT_TRUE(above100);
  }
  EXPECT_EQ(paint->CountPixels, authoredCount);
}

INSTANTIATE_TEST_SUITE_P(Paint, RandomStrokes,
                         ::testing::Values(StrokeCase{1, 9}, StrokeCase{3, 5}, StrokeCase{17, 9}, StrokeCase{160, 120},
                                           StrokeCase{203, 61}, StrokeCase{512, 384}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
