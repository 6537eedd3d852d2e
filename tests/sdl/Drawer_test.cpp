// What the drawer puts on screen, read back pixel by pixel from a software renderer.
#include "platform/sdl/Drawer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/AdMark.h"
#include "platform/core/Text.h"
#include "support/Harness.h"

using namespace eng;
using eng::sdl::SceneDrawer;

namespace {

// Tests put sprites or a control layer into the harness's world; draw() steps one frame and
// renders it into a surface in memory, and single pixels are read back and compared with is().
// Channels run from 0 to 255 and alpha is left out, since only the final colour on screen matters.
// Most points are given in world units, so they hold wherever the view lies on the surface.
struct Px {
  int r, g, b;
};

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kWhite{1, 1, 1, 1};

// No applyRect is needed here, because the first draw uploads the whole texture. At 20 pixels per
// unit, solid(40, 40) is a square of 2 x 2 units.
TexturePtr solid(int w, int h, Color c) {
  auto t = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->setPixelColor(x, y, c);
  return t;
}

// A 200 x 120 screen shows the camera's 10 x 6 units at 20 pixels per unit, origin at (100, 60).
class DrawerTest : public ::testing::Test {
 protected:
  void SetUp() override { resize(200, 120); }
  void TearDown() override {
    // Taken down in reverse order of creation: the drawer works through the renderer, and the
    // renderer draws into the surface.
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // Also called in the middle of a test: the world keeps its objects while the surface, renderer
  // and drawer are new, so the drawer's upload counts start from zero again.
  void resize(int w, int h) {
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    // On a little-endian machine this format stores the bytes as R, G, B, A, the order in which
    // at() reads them.
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    drawer = std::make_unique<SceneDrawer>(renderer);
    // The world needs the same size as the surface, or worldToScreen would point the checks at the
    // wrong pixels.
    this->h.world.setScreenSize({static_cast<float>(w), static_cast<float>(h)});
  }
  GameObject* camera() {
    GameObject* o = h.world.createObject("Main Camera");
    o->add<Camera>();
    return o;
  }
  SpriteRenderer* sprite(const std::string& name, TexturePtr tex, Vec2 at, int order = 0, float ppu = 20,
                         Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = h.world.createObject(name);
    o->setWorldPosition({at.x, at.y, 0});
    auto* s = o->add<SpriteRenderer>();
    // The rectangle covers the whole texture. The default of 20 pixels per unit matches the 200 x
    // 120 screen, so there one texture pixel fills one screen pixel.
    s->sprite = Sprite::create(tex, {0, 0, tex->width(), tex->height()}, pivot, ppu);
    s->sortingOrder = order;
    return s;
  }
  void draw() {
    h.step();
    drawer->draw(h.world);
    // SDL may queue drawing commands; presenting carries them out, so the surface holds the
    // finished frame before it is read.
    SDL_RenderPresent(renderer);
  }
  Px at(int x, int y) {
    // Rows are stepped by pitch, which is in bytes and may be larger than the width times four.
    auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  // A pixel of a world point.
  Px world(Vec2 w) {
    // On the 200 x 120 screen, (0.5, 0.5) becomes column 110, row 50: world y grows upwards while
    // surface rows count down from the top.
    Vec2 s = h.world.worldToScreen({w.x, w.y, 0});
    return at(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  // The tolerance takes up rounding between float colours and bytes, and in blending.
  static bool is(Px p, Px want, int tol = 3) {
    return std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol && std::abs(p.b - want.b) <= tol;
  }

  test::Harness h;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SceneDrawer> drawer;
};

const Px kBackground{38, 38, 51};  // the camera's default background
const Px kBar{0, 0, 0};

TEST_F(DrawerTest, TheViewKeepsItsAspectWithBlackBarsOutside) {
  // The view stays 10 x 6 units at 20 pixels per unit in both sizes. The bars are (240 - 200) / 2
  // = 20 wide, then (200 - 120) / 2 = 40 high, and the points lie well inside a bar or 5 pixels
  // into the view.
  camera();
  resize(240, 120);  // wider than 5:3: 20 px bars left and right
  draw();
  EXPECT_TRUE(is(at(5, 60), kBar));
  EXPECT_TRUE(is(at(235, 60), kBar));
  EXPECT_TRUE(is(at(25, 60), kBackground));
  resize(200, 200);  // taller: 40 px bars above and below
  draw();
  EXPECT_TRUE(is(at(100, 20), kBar));
  EXPECT_TRUE(is(at(100, 180), kBar));
  EXPECT_TRUE(is(at(100, 45), kBackground));
}

TEST_F(DrawerTest, SpritesOutsideTheViewStayOutOfTheBars) {
  camera();
  resize(240, 120);
  // Centred on column 120, its 400 pixels would run from -80 to 320 and cover both bars if the
  // drawer did not clip to the view.
  sprite("Wide", solid(400, 20, kRed), {0, 0}, 0, 20);  // 20 units wide, far past the view
  draw();
  EXPECT_TRUE(is(at(5, 60), kBar));
  EXPECT_TRUE(is(at(25, 60), {255, 0, 0}));
}

TEST_F(DrawerTest, HigherSortingOrderDrawsOnTopAndTiesGoToTheLaterCreated) {
  camera();
  auto* red = sprite("Red", solid(40, 40, kRed), {0, 0}, 2);
  // Red spans -1 to 1 and blue -0.5 to 1.5, so x = 0.25 lies in both and shows whichever is drawn
  // last.
  auto* blue = sprite("Blue", solid(40, 40, kBlue), {0.5f, 0}, 1);
  draw();
  EXPECT_TRUE(is(world({0.25f, 0}), {255, 0, 0}));
  // Now both have order 2, and blue wins because it was created after red.
  blue->sortingOrder = 2;
  draw();
  EXPECT_TRUE(is(world({0.25f, 0}), {0, 0, 255}));
  red->sortingOrder = 3;
  draw();
  EXPECT_TRUE(is(world({0.25f, 0}), {255, 0, 0}));
}

TEST_F(DrawerTest, ADisabledSpriteDisplayOrAnInactiveObjectIsNotDrawn) {
  camera();
  auto* red = sprite("Red", solid(40, 40, kRed), {0, 0}, 2);
  sprite("Blue", solid(40, 40, kBlue), {0, 0}, 1);
  // Blue lies directly beneath, so seeing it proves red was skipped and not merely drawn in
  // another colour.
  red->setEnabled(false);
  draw();
  EXPECT_TRUE(is(world({0, 0}), {0, 0, 255}));
  red->setEnabled(true);
  red->gameObject().setActive(false);
  draw();
  EXPECT_TRUE(is(world({0, 0}), {0, 0, 255}));
  h.find("Blue")->setActive(false);
  draw();
  EXPECT_TRUE(is(world({0, 0}), kBackground));
}

TEST_F(DrawerTest, TheFloatColourModulatesThePicture) {
  camera();
  auto* s = sprite("White", solid(40, 40, kWhite), {0, 0});
  // White times 0.5 is 127.5, which shows as 128.
  s->color = {1, 0.5f, 0, 1};
  draw();
  EXPECT_TRUE(is(world({0, 0}), {255, 128, 0}));
  // Half of the background (38, 38, 51) plus half of pure blue gives 19, 19 and 25.5 + 127.5 =
  // 153.
  s->color = {0, 0, 1, 0.5f};  // half over the background
  draw();
  EXPECT_TRUE(is(world({0, 0}), {19, 19, 153}, 4));
}

TEST_F(DrawerTest, SeeThroughPixelsShowWhatIsBehindAlsoAfterAnEraseOfAnOpaquePicture) {
  camera();
  sprite("Blue", solid(40, 40, kBlue), {0, 0}, 1);
  auto top = solid(40, 40, kRed);
  sprite("Top", top, {0, 0}, 2);
  // This draw meets a fully opaque picture. A drawer that turned blending off for it must turn it
  // on again after the erase, or the hole would not show blue.
  draw();
  EXPECT_TRUE(is(world({0, 0}), {255, 0, 0}));
  for (int y = 15; y < 25; ++y)
    for (int x = 15; x < 25; ++x) top->setPixel(x, y, {0, 0, 0, 0});  // rubbed out
  top->applyRect({15, 15, 10, 10});
  draw();
  EXPECT_TRUE(is(world({0, 0}), {0, 0, 255}));
  // The hole spans only about -0.25 to 0.25 units, so this point is still on the untouched red
  // part.
  EXPECT_TRUE(is(world({0.8f, 0.8f}), {255, 0, 0}));
}

TEST_F(DrawerTest, ThePivotIsWhereTheObjectStands) {
  camera();
  // With its pivot at the corner, the one-unit square covers 0 to 1 on both axes, so points left
  // of or below the origin show the background.
  sprite("Corner", solid(20, 20, kRed), {0, 0}, 0, 20, {0, 0});  // pivot at the bottom-left
  draw();
  EXPECT_TRUE(is(world({0.5f, 0.5f}), {255, 0, 0}));
  EXPECT_TRUE(is(world({-0.5f, -0.5f}), kBackground));
  EXPECT_TRUE(is(world({0.5f, -0.5f}), kBackground));
}

TEST_F(DrawerTest, SpriteRectanglesCountRowsFromTheBottomEdge) {
  camera();
  auto tex = std::make_shared<Texture>(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) tex->setPixelColor(x, y, y < 10 ? kBlue : kRed);  // bottom blue, top red
  auto* s = sprite("Half", tex, {0, 0});
  // Rows 0 to 9 are the blue half. Counting from the top edge would pick red here and blue in the
  // second crop.
  s->sprite = Sprite::create(tex, {0, 0, 20, 10}, {0.5f, 0.5f}, 20);
  draw();
  EXPECT_TRUE(is(world({0, 0}), {0, 0, 255}));
  s->sprite = Sprite::create(tex, {0, 10, 20, 10}, {0.5f, 0.5f}, 20);
  draw();
  EXPECT_TRUE(is(world({0, 0}), {255, 0, 0}));
}

struct PoseCase {
  const char* name;
  float rotation;
  Vec2 scale;
  bool flipX;
  // Each point is where the middle of that half should end up, except for DoubleSize, which looks
  // further out.
  Vec2 redAt, blueAt;  // world points
};

class DrawerPose : public DrawerTest, public ::testing::WithParamInterface<PoseCase> {};

// A 2 x 1 unit picture, red on the left half and blue on the right, standing at the origin.
TEST_P(DrawerPose, TurnsScalesAndFlipsAroundThePivot) {
  camera();
  auto tex = std::make_shared<Texture>(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) tex->setPixelColor(x, y, x < 20 ? kRed : kBlue);
  auto* s = sprite("Pose", tex, {0, 0});
  s->flipX = GetParam().flipX;
  // Degrees about z, positive counter-clockwise: a quarter turn takes the red half's centre from
  // (-0.5, 0) to (0, -0.5).
  s->gameObject().setLocalEuler({0, 0, GetParam().rotation});
  s->gameObject().setLocalScale({GetParam().scale.x, GetParam().scale.y, 1});
  draw();
  EXPECT_TRUE(is(world(GetParam().redAt), {255, 0, 0})) << GetParam().name;
  EXPECT_TRUE(is(world(GetParam().blueAt), {0, 0, 255})) << GetParam().name;
}

// The DoubleSize points lie outside the unscaled picture, which reaches only 1 unit sideways and
// 0.5 up, so they pass only if both axes were scaled.
INSTANTIATE_TEST_SUITE_P(Poses, DrawerPose,
                         ::testing::Values(PoseCase{"Plain", 0, {1, 1}, false, {-0.5f, 0}, {0.5f, 0}},
                                           PoseCase{"FlipX", 0, {1, 1}, true, {0.5f, 0}, {-0.5f, 0}},
                                           PoseCase{"NegativeScale", 0, {-1, 1}, false, {0.5f, 0}, {-0.5f, 0}},
                                           PoseCase{
                                               "QuarterTurnCounterClockwise", 90, {1, 1}, false, {0, -0.5f}, {0, 0.5f}},
                                           PoseCase{"DoubleSize", 0, {2, 2}, false, {-1.5f, 0.8f}, {1.5f, -0.8f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture that can be read again is held once, by the renderer; the screen never asks for ours.
TEST_F(DrawerTest, AReloadablePictureLetsGoOfItsPixelsOnceUploaded) {
  camera();
  auto tex = solid(20, 20, kRed);
  int reads = 0;
  // Copied before the first draw, because the texture gives up its own pixels there.
  const std::vector<eng::Rgba8> original = tex->data();
  tex->setReload([&](std::vector<eng::Rgba8>& px) {
    ++reads;
    px = original;
    return true;
  });
  sprite("Backdrop", tex, {0, 0});
  draw();
  EXPECT_TRUE(tex->pixelsDropped());
  // With the pixels gone, this frame must come from the renderer's copy; the count of reads stays
  // at 0.
  draw();
  EXPECT_TRUE(is(world({0, 0}), {255, 0, 0}));
  EXPECT_EQ(reads, 0);
  // Asking for the data is what triggers the reload: one read, giving back the same pixels.
  EXPECT_EQ(tex->data(), original);
  EXPECT_EQ(reads, 1);
}

TEST_F(DrawerTest, ATextureIsUploadedWholeOnceThenOnlyItsChangedRectangle) {
  camera();
  auto tex = solid(20, 20, kRed);
  sprite("Paint", tex, {0, 0});
  draw();
  EXPECT_EQ(drawer->stats().wholeUploads, 1u);
  // 20 x 20 = 400 pixels for the whole picture; the 4 x 4 change below adds 16 and makes 416.
  EXPECT_EQ(drawer->stats().pixelsUploaded, 400u);
  draw();
  EXPECT_EQ(drawer->stats().wholeUploads, 1u);
  EXPECT_EQ(drawer->stats().rectUploads, 0u);

  // Pixels changed without an upload stay unseen.
  for (int y = 8; y < 12; ++y)
    for (int x = 8; x < 12; ++x) tex->setPixelColor(x, y, kGreen);
  draw();
  EXPECT_TRUE(is(world({0, 0}), {255, 0, 0}));
  tex->applyRect({8, 8, 4, 4});
  draw();
  EXPECT_EQ(drawer->stats().rectUploads, 1u);
  EXPECT_EQ(drawer->stats().pixelsUploaded, 416u);
  EXPECT_TRUE(tex->pendingUpload().empty());
  EXPECT_TRUE(is(world({0, 0}), {0, 255, 0}));
  // This point falls in texture column 4, outside the changed columns 8 to 11, so it must still be
  // red.
  EXPECT_TRUE(is(world({-0.3f, 0.3f}), {255, 0, 0}));
}

TEST_F(DrawerTest, AChangeNearTheTopRowLandsWhereTheTextureHasIt) {
  camera();
  auto tex = solid(20, 20, kRed);
  sprite("Paint", tex, {0, 0});
  draw();
  for (int x = 0; x < 20; ++x) tex->setPixelColor(x, 19, kBlue);  // the top row
  tex->applyRect({0, 19, 20, 1});
  draw();
  // 0.48 above the centre is (0.48 + 0.5) * 20 = 19.6, which is row 19. Placing the rectangle
  // upside down would turn the bottom row blue instead.
  EXPECT_TRUE(is(world({0, 0.48f}), {0, 0, 255}));
  EXPECT_TRUE(is(world({0, -0.48f}), {255, 0, 0}));
}

TEST_F(DrawerTest, ANewDrawerUploadsTheTextureAgainAndAnOldOneLeavesItAlone) {
  camera();
  auto tex = solid(20, 20, kRed);
  sprite("Paint", tex, {0, 0});
  draw();
  // The old renderer takes its copy of the picture with it, so the new drawer must upload it whole
  // even though the texture itself has not changed.
  resize(200, 120);  // a new renderer and drawer
  draw();
  EXPECT_EQ(drawer->stats().wholeUploads, 1u);
  EXPECT_TRUE(is(world({0, 0}), {255, 0, 0}));
  drawer.reset();
  h.find("Paint")->get<SpriteRenderer>()->sprite.reset();
  tex.reset();  // the texture goes after its drawer: nothing to free twice
  SUCCEED();
}

// Layer sizes and positions are in layer pixels, 100 to a unit: the panel is 2 x 1 units at the
// origin, and the bar is 2 x 0.5 units, 2 units below it and half filled.
const char* kLayer = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 10}], "children": [
    {"name": "Panel", "position": [0, 0], "components": [{"type": "UIImage", "color": [0, 1, 0], "size": [200, 100]}]},
    {"name": "Bar", "position": [0, -200], "components": [{"type": "UIImage", "color": [1, 0, 0], "size": [200, 50], "fill": 0.5}]}
  ]}
]})";

TEST_F(DrawerTest, AControlLayerDrawsItsImagesInItsSortingOrderAgainstTheScene) {
  h.loadJson(kLayer);
  // It reaches only 0.25 from the centre, so x = 0.9 shows the panel whichever of the two is on
  // top.
  sprite("Scene", solid(10, 10, kBlue), {0, 0}, 5);  // half a unit square
  draw();
  EXPECT_TRUE(is(world({0, 0}), {0, 255, 0}));     // the layer (10) over the sprite (5)
  EXPECT_TRUE(is(world({0.9f, 0}), {0, 255, 0}));  // 200 layer px = 2 units wide
  EXPECT_TRUE(is(world({0, 0.75f}), kBackground));
  h.find("Canvas")->get<Canvas>()->sortingOrder = 0;
  draw();
  EXPECT_TRUE(is(world({0, 0}), {0, 0, 255}));
  EXPECT_TRUE(is(world({0.9f, 0}), {0, 255, 0}));
}

TEST_F(DrawerTest, FillCropsTheImageFromTheRight) {
  h.loadJson(kLayer);
  draw();
  // The bar runs from -1 to 1, and a fill of 0.5 keeps the left part up to 0.
  EXPECT_TRUE(is(world({-0.5f, -2}), {255, 0, 0}));
  EXPECT_TRUE(is(world({0.5f, -2}), kBackground));
  h.find("Bar")->get<UIImage>()->fill = 0;
  draw();
  EXPECT_TRUE(is(world({-0.5f, -2}), kBackground));
}

TEST_F(DrawerTest, ParticlesAreDrawnWithTheirColourMovingToTheEndColour) {
  camera();
  GameObject* o = h.world.createObject("Burst");
  auto* p = o->add<ParticleBurst>();
  // A single particle that stands still and is one unit wide keeps covering the origin, so the
  // same pixel can be read at two ages.
  p->count = 1;
  p->speed = 0;
  p->speedJitter = 0;
  p->lifetime = 1;
  p->size = 1;
  p->color = kRed;
  p->endColor = kBlue;
  p->setEnabled(false);
  p->setEnabled(true);  // a fresh burst with these settings
  draw();
  Px early = world({0, 0});
  EXPECT_GT(early.r, 200);
  // Half of the one-second lifetime: the particle is still alive and its colour well on the way to
  // blue. Only the direction of the change is checked, not an exact mix.
  h.run(0.5f);
  draw();
  Px later = world({0, 0});
  EXPECT_LT(later.r, early.r);
  EXPECT_GT(later.b, early.b);
}

// A text part in its colour inside its box: the box's top shows the text moved up by `scroll`, and
// nothing is drawn below the box. Full blocks make solid letters: a short first line, then long ones.
TEST_F(DrawerTest, TextIsDrawnInItsColourInsideItsBoxFromTheScrolledRow) {
  camera();
  auto* t = h.world.createObject("Page")->add<TextRenderer>();
  t->text =
      "\u2588\n\u2588\u2588\u2588\u2588\u2588\u2588\n\u2588\u2588\u2588\u2588\u2588\u2588\n"
      "\u2588\u2588\u2588\u2588\u2588\u2588";
  t->fontSize = 1;  // 20 px letters on this screen
  t->wrapWidth = 4;
  t->viewHeight = 2;
  t->color = kRed;
  draw();
  ASSERT_GT(t->contentHeight(), 3.5f);                 // four lines of about 1.15 units
  EXPECT_TRUE(is(world({-1.8f, 0.8f}), {255, 0, 0}));  // the short first line
  EXPECT_TRUE(is(world({1.0f, 0.8f}), kBackground));
  EXPECT_TRUE(is(world({1.0f, -0.5f}), {255, 0, 0}));  // a long line
  EXPECT_TRUE(is(world({0, -1.3f}), kBackground));     // more text, but below the box
  EXPECT_TRUE(is(world({0, 1.3f}), kBackground));
  t->scroll = 1.2f;  // the second line at the top
  draw();
  EXPECT_TRUE(is(world({1.0f, 0.8f}), {255, 0, 0}));
  EXPECT_TRUE(is(world({0, 1.3f}), kBackground));
  EXPECT_TRUE(is(world({0, -1.3f}), kBackground));
  EXPECT_EQ(t->renders(), 1);  // scrolling moves the picture, it does not make a new one
}

// A marked picture is drawn inside its frame, whatever its size, with the game's yellow "Ad" mark over
// its top-left corner; the same picture unmarked shows no mark.
TEST_F(DrawerTest, AMarkedPictureFitsItsFrameAndCarriesTheMark) {
  camera();
  auto* s = sprite("Promo", solid(120, 60, kBlue), {0, 0}, 0, 20);  // 6 x 3 units: far past its frame
  draw();
  EXPECT_TRUE(is(world({2.5f, 0}), {0, 0, 255}));
  EXPECT_TRUE(is(world({-2.8f, 1.3f}), {0, 0, 255}));  // no mark
  auto* mark = s->gameObject().add<AdMark>();
  mark->fitSize = {2, 2};  // drawn 2 x 1
  mark->height = 0.5f;
  draw();
  EXPECT_TRUE(is(world({2.5f, 0}), kBackground));
  EXPECT_TRUE(is(world({0, 0.7f}), kBackground));
  EXPECT_TRUE(is(world({0.8f, -0.4f}), {0, 0, 255}));
  // The mark: 10 px high, inset by a sixth of that from the picture's corner at (-1, 0.5).
  EXPECT_TRUE(is(world({-0.8f, 0.2f}), {255, 210, 63}, 12));
  mark->setEnabled(false);
  draw();
  EXPECT_TRUE(is(world({2.5f, 0}), {0, 0, 255}));
}

}  // namespace
