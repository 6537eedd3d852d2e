// promo-art: draws what the development server ships for the maker's promotions and house ads, in the
// game's style (soft colours, brown outlines): twelve invented sister games of Tobbelwick, each with its
// picture and its name, as
//   server/promo/grid_ac.png, grid_acend.png, grid_b.png  2 x 2 grids of game pictures (the zones' ids)
//   server/promo/single_first.png, single_end.png          one game's promotion with its name and a line
//   server/ads/banner.svg, interstitial.svg                the house ads, "More games from Tobbelwick"
// Names are the font's outlines (DejaVu Sans Bold), so the SVG ads need no font where they are drawn.
// No picture copies the game's own controls: there is no play, close or sound button among them, and the
// game draws its own "Ad" mark over every one. `--mark` prints the SVG of that mark (as
// platform/sdl/AdMarkArt.cpp holds it). Not part of the build; after changing it:
//   g++ -std=c++20 -O2 tools/promo-art/promo_art.cpp -o /tmp/promo-art
//       $(pkg-config --cflags --libs sdl2 SDL2_image freetype2)
//   /tmp/promo-art server
#include <SDL.h>
#include <SDL_image.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// An absolute path, opened by the `Letters` constructor, which ends the program if it can't. The
// font's advances also steer layout: `single` and `interstitial` compare text widths with fixed
// limits, so another font can change where a name breaks or which size it gets.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Used by `stroke` and as the fill of most lettering. `mark` spells the same colour out in its own
// text, so a change here doesn't reach the mark.
const char* kInk = "#5a3b2e";  // the game's outline colour

// One decimal is kept, so 6.875 is written as "6.9". The program never calls setlocale, so the
// decimal separator stays a point, as SVG requires. snprintf cuts off at the buffer's end instead
// of running past it.
std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

// ---- Letters as outlines ----

struct Outline {
  // Path data gathered so far. Being empty also tells the move callback in `path` that no contour
  // is open yet.
  std::string d;
  // Origin of the current glyph in SVG pixels, and SVG pixels per font unit at the 64-per-em size.
  // `path` moves ox for each character, while oy stays on the baseline.
  double ox = 0, oy = 0, scale = 1;
};

// Appends one glyph point in SVG coordinates. FreeType gives 26.6 fixed point with y pointing up,
// hence the division by 64 and the minus sign for y. With ox = 100 and scale 0.6875, v->x = 640 is
// 10 font units, or 6.875 pixels, and is written as 106.9.
void point(Outline& o, const FT_Vector* v) {
  o.d += " " + num(o.ox + v->x / 64.0 * o.scale) + " " + num(o.oy - v->y / 64.0 * o.scale);
}

// Owns the FreeType library and one face, and turns text into widths and path data. Pass it by
// reference: a copy would hold the same two handles, and both destructors would release them. Text
// is read byte by byte as character codes, so callers should keep to ASCII; a multi-byte UTF-8
// letter would come out as several glyphs.
class Letters {
 public:
  Letters() {
    // The || opens the face only once the library is ready, as both calls return 0 on success. A
    // failure ends the process, so an object that exists has an open face and the other methods
    // needn't check for one.
    if (FT_Init_FreeType(&lib_) || FT_New_Face(lib_, kFont, 0, &face_)) {
      std::fprintf(stderr, "promo-art: cannot open %s\n", kFont);
      std::exit(1);
    }
    // The height is in 1/64 point, so 64 * 64 is 64 points, and at 72 dpi a point is a pixel. A
    // width of 0 means the same as the height. `width` and `path` divide by this 64, so the three
    // must change together.
    FT_Set_Char_Size(face_, 0, 64 * 64, 72, 72);  // outlines at 64 units per em
  }
  ~Letters() {
    // The face goes first, because FT_Done_FreeType also destroys the faces that still belong to
    // the library.
    FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
  }
  /// Width of `text` at `size` SVG pixels per em.
  double width(const std::string& text, double size) {
    double pen = 0;
    for (unsigned char c : text) {
      // Without hinting the outlines and advances aren't fitted to a pixel grid, so one load size
      // can be scaled to any text size. NO_BITMAP makes the face deliver outlines even where it
      // has embedded bitmaps. `path` must load with the same flags, or the measured and the drawn
      // width would differ.
      FT_Load_Char(face_, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
      pen += face_->glyph->advance.x / 64.0;
    }
    // The advances are summed at 64 units per em and scaled once at the end: a sum of 90 at size
    // 44 gives 90 * 44 / 64 = 61.875. Kerning isn't applied, here or in `path`.
    return pen * size / 64;
  }
  /// The path data of `text` with its baseline's left end at (x, y), `size` pixels per em.
  std::string path(const std::string& text, double x, double y, double size) {
    Outline o;
    // Font units to SVG pixels: size 44 gives 0.6875, size 64 gives exactly 1.
    o.scale = size / 64;
    o.oy = y;
    double pen = x;
    // The braces zero the shift and delta fields, so the callbacks receive the coordinates
    // unchanged. The callbacks are plain C function pointers, so the lambdas capture nothing and
    // reach the `Outline` through the user pointer. Returning 0 lets the decomposition go on;
    // another value would stop it.
    FT_Outline_Funcs f{};
    // FreeType announces the start of a contour but not its end, so each start first closes the
    // contour before it. The first contour yields "M ...", later ones " Z M ...". The last is
    // closed after the loop.
    f.move_to = [](const FT_Vector* to, void* u) {
      auto& o = *static_cast<Outline*>(u);
      if (!o.d.empty()) o.d += " Z";
      o.d += (o.d.empty() ? "M" : " M");
      point(o, to);
      return 0;
    };
    f.line_to = [](const FT_Vector* to, void* u) {
      auto& o = *static_cast<Outline*>(u);
      o.d += " L";
      point(o, to);
      return 0;
    };
    // Quadratic curves, as TrueType outlines use: the control point comes first and the end point
    // second, the same order SVG's Q expects.
    f.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
      auto& o = *static_cast<Outline*>(u);
      o.d += " Q";
      point(o, c);
      point(o, to);
      return 0;
    };
    // Cubic curves, which fonts with PostScript outlines use. They map to SVG's C with both
    // control points before the end point.
    f.cubic_to = [](const FT_Vector* a, const FT_Vector* b, const FT_Vector* to, void* u) {
      auto& o = *static_cast<Outline*>(u);
      o.d += " C";
      point(o, a);
      point(o, b);
      point(o, to);
      return 0;
    };
    for (unsigned char c : text) {
      FT_Load_Char(face_, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
      // Must be set before the decomposition, since `point` adds it to each x of this glyph.
      o.ox = pen;
      FT_Outline_Decompose(&face_->glyph->outline, &f, &o);
      // The pen counts in SVG pixels, so the advance is scaled here, unlike in `width`. A space
      // has no contours: it adds nothing to the path but still moves the pen.
      pen += face_->glyph->advance.x / 64.0 * o.scale;
    }
    // Closes the last contour. Text without any contour, such as an empty string, returns an empty
    // string and not a lone Z.
    if (!o.d.empty()) o.d += " Z";
    return o.d;
  }
  /// `text` centred on x, as an SVG path element.
  std::string centred(const std::string& text, double x, double y, double size, const std::string& fill) {
    // Centres on the advance width, the same measure `path` steps by: a text 200 wide centred on
    // 440 starts at 340. y is the baseline, not the middle of the letters. `fill` goes into the
    // attribute as it is, so it must be a plain SVG colour value.
    return "<path fill=\"" + fill + "\" d=\"" + path(text, x - width(text, size) / 2, y, size) + "\"/>\n";
  }

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

// ---- The sister games: each a picture in a 100 x 100 box ----

struct Game {
  // The key `find` looks up, compared by content. It must be unique in the list, because the first
  // match wins.
  const char* id;
  const char* name;
  // `single` draws it on one line at a fixed size, without wrapping or shrinking, so it has to
  // stay short.
  const char* line;  // a few words for a grown-up
  const char* back;  // the picture's background colour
  // Elements paint in the order they are written, so later shapes cover earlier ones. `tile` adds
  // the background, the scaling and the enclosing groups.
  std::string art;   // SVG elements in the 100 x 100 box
};

// Returns attributes with a leading space, so that the result can follow directly after another
// attribute's closing quote. It sets no fill; an SVG shape without one is painted black, so open
// lines need fill="none" beside it.
std::string stroke(double w) { return std::string(" stroke=\"") + kInk + "\" stroke-width=\"" + num(w) + "\""; }

// The usual outline of the pictures. It relies on `kInk`, which is a constant initialised before
// this string is built. Like the result of `stroke`, it starts with a space.
const std::string kO = stroke(3) + " stroke-linejoin=\"round\" stroke-linecap=\"round\"";
const std::string kEye = "fill=\"#3a2a22\"";

// Two dark pupils and then two white glints, which must come last to lie on top. Each glint sits
// 0.35 r right of and above its pupil's centre, with radius 0.38 r: for r = 4 that is 1.4 each way
// and a radius of 1.5 after rounding.
std::string eyes(double x1, double x2, double y, double r = 4) {
  return "<circle cx=\"" + num(x1) + "\" cy=\"" + num(y) + "\" r=\"" + num(r) + "\" " + kEye + "/>" + "<circle cx=\"" +
         num(x2) + "\" cy=\"" + num(y) + "\" r=\"" + num(r) + "\" " + kEye + "/>" + "<circle cx=\"" +
         num(x1 + r * 0.35) + "\" cy=\"" + num(y - r * 0.35) + "\" r=\"" + num(r * 0.38) + "\" fill=\"#ffffff\"/>" +
         "<circle cx=\"" + num(x2 + r * 0.35) + "\" cy=\"" + num(y - r * 0.35) + "\" r=\"" + num(r * 0.38) +
         "\" fill=\"#ffffff\"/>\n";
}
// The ellipses have a fixed size, so only their places can be chosen. They are translucent and
// tint what is already painted, so call this after the face has been drawn.
std::string cheeks(double x1, double x2, double y) {
  return "<ellipse cx=\"" + num(x1) + "\" cy=\"" + num(y) + "\" rx=\"5\" ry=\"3\" fill=\"#ff8fb1\" opacity=\"0.7\"/>" +
         "<ellipse cx=\"" + num(x2) + "\" cy=\"" + num(y) + "\" rx=\"5\" ry=\"3\" fill=\"#ff8fb1\" opacity=\"0.7\"/>\n";
}
// x is the middle and y the height of the corners. A quadratic curve reaches only half way to its
// control point: with w = 6 the control point is 5.4 below the corners and the mouth dips 2.7.
std::string smile(double x, double y, double w = 6) {
  return "<path d=\"M " + num(x - w) + " " + num(y) + " Q " + num(x) + " " + num(y + w * 0.9) + " " + num(x + w) + " " +
         num(y) + "\" fill=\"none\"" + stroke(2.5) + " stroke-linecap=\"round\"/>\n";
}
// A translucent disc with a short white arc at its upper left. The arc's width is a quarter of the
// radius but at least 1.5, so that small bubbles keep a visible highlight: r = 10 gives 2.5, while
// r = 4 would give 1 and gets 1.5.
std::string bubble(double x, double y, double r) {
  return "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" + num(r) +
         "\" fill=\"#ffffff\" fill-opacity=\"0.75\" stroke=\"#6fb8e6\" stroke-width=\"2\"/>" + "<path d=\"M " +
         num(x - r * 0.55) + " " + num(y - r * 0.1) + " Q " + num(x - r * 0.5) + " " + num(y - r * 0.55) + " " +
         num(x - r * 0.05) + " " + num(y - r * 0.6) + "\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"" +
         num(std::max(1.5, r * 0.25)) + "\" stroke-linecap=\"round\"/>\n";
}
std::string star(double x, double y, double r, const char* fill = "#ffd23f") {
  std::string pts;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, starting straight up because y points down in SVG. Even
    // corners lie on the full radius and odd ones at 0.45 of it, which makes five points. For
    // star(80, 16, 7) the first corner is (80, 9) and the next lies 3.15 from the centre.
    double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    pts += num(x + rr * std::cos(a)) + "," + num(y + rr * std::sin(a)) + " ";
  }
  return "<polygon points=\"" + pts + "\" fill=\"" + fill + "\"" + stroke(2) + " stroke-linejoin=\"round\"/>\n";
}
// (x, y) is the centre of the note's head, which is tilted about that same point. The stem starts
// 4.5 to the right and rises to 20 above the centre, and the flag reaches 12 to the right, so
// leave room above and to the right.
std::string note(double x, double y, const char* fill) {
  return "<ellipse cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" rx=\"5\" ry=\"4\" fill=\"" + fill + "\"" + stroke(2) +
         " transform=\"rotate(-20 " + num(x) + " " + num(y) + ")\"/>" + "<path d=\"M " + num(x + 4.5) + " " +
         num(y - 1) + " L " + num(x + 4.5) + " " + num(y - 20) + " Q " + num(x + 10) + " " + num(y - 16) + " " +
         num(x + 12) + " " + num(y - 10) + "\" fill=\"none\"" + stroke(2.5) + " stroke-linecap=\"round\"/>\n";
}

// Builds the whole list anew on each call. `find` hands out references into the vector, so a
// caller keeps one list alive while it draws. An id changed here must also change in the id lists
// of `interstitial`, `banner` and `main`, or the run ends in `find`.
std::vector<Game> games() {
  using namespace std::string_literals;
  // A short name for the outline attributes. In the entries below, the s suffix makes a
  // std::string, since two plain literals can't be joined with +. Literals that merely stand side
  // by side are joined by the compiler first, and one suffix then covers them all.
  const std::string& o = kO;
  return {
      {"com.tobbelwick.bubblebath", "Bubble Bath", "Splash, scrub and pop!", "#bfe9ff",
       "<path d=\"M 10 58 L 90 58 Q 88 86 64 88 L 36 88 Q 12 86 10 58 Z\" fill=\"#ffffff\""s + o + "/>"s +
           "<rect x=\"6\" y=\"53\" width=\"88\" height=\"9\" rx=\"4.5\" fill=\"#f5b8d0\""s + o + "/>"s +
           "<path d=\"M 28 88 L 24 95 M 72 88 L 76 95\" fill=\"none\""s + stroke(4) + " stroke-linecap=\"round\"/>"s +
           bubble(22, 46, 10) + bubble(40, 40, 13) + bubble(78, 45, 9) +
           "<ellipse cx=\"60\" cy=\"42\" rx=\"15\" ry=\"11\" fill=\"#ffd84d\""s + o + "/>"s +
           "<circle cx=\"62\" cy=\"26\" r=\"10\" fill=\"#ffd84d\""s + o + "/>"s +
           "<path d=\"M 70 26 Q 80 26 78 31 Q 74 33 70 31 Z\" fill=\"#ff9a3c\""s + o + "/>"s + eyes(60, 66, 23, 2.2) +
           bubble(18, 20, 6) + bubble(86, 18, 5) + bubble(34, 14, 4)},
      {"com.tobbelwick.kitchen", "Little Kitchen", "Stir, taste and cook!", "#ffe3c4",
       "<path d=\"M 40 30 Q 34 22 40 14 M 52 28 Q 46 18 54 10 M 64 30 Q 58 22 64 14\" fill=\"none\" stroke=\"#ffffff\" "
       "stroke-width=\"4\" stroke-linecap=\"round\"/>"s +
           "<rect x=\"66\" y=\"12\" width=\"7\" height=\"36\" rx=\"3.5\" fill=\"#d9975a\""s + o +
           " transform=\"rotate(25 70 30)\"/>"s +
           "<path d=\"M 16 44 L 84 44 L 80 80 Q 78 88 68 88 L 32 88 Q 22 88 20 80 Z\" fill=\"#e8506f\""s + o + "/>"s +
           "<rect x=\"12\" y=\"38\" width=\"76\" height=\"10\" rx=\"5\" fill=\"#f37a93\""s + o + "/>"s +
           "<path d=\"M 16 54 Q 6 54 6 62 M 84 54 Q 94 54 94 62\" fill=\"none\""s + stroke(4) +
           " stroke-linecap=\"round\"/>"s + eyes(40, 60, 62, 3.5) + cheeks(32, 68, 70) + smile(50, 70, 6)},
      {"com.tobbelwick.garden", "Garden Friends", "Plant, water and grow!", "#d3f5c8",
       "<path d=\"M 4 82 Q 50 70 96 82 L 96 96 L 4 96 Z\" fill=\"#8fd27a\"/>"s +
           "<path d=\"M 50 84 L 50 44\" fill=\"none\" stroke=\"#58ad57\" stroke-width=\"5\" stroke-linecap=\"round\"/>"s +
           "<path d=\"M 50 70 Q 36 58 28 66 Q 36 76 50 70 Z\" fill=\"#6cc46a\""s + o + "/>"s +
           "<path d=\"M 50 64 Q 64 52 72 60 Q 64 70 50 64 Z\" fill=\"#6cc46a\""s + o + "/>"s + "<g fill=\"#ff8fb1\""s +
           o + ">"s + "<circle cx=\"50\" cy=\"22\" r=\"10\"/><circle cx=\"64\" cy=\"32\" r=\"10\"/>"s +
           "<circle cx=\"58\" cy=\"48\" r=\"10\"/><circle cx=\"42\" cy=\"48\" r=\"10\"/><circle cx=\"36\" cy=\"32\" r=\"10\"/></g>"s +
           "<circle cx=\"50\" cy=\"36\" r=\"10\" fill=\"#ffd23f\""s + o + "/>"s + eyes(46, 54, 35, 2) +
           "<path d=\"M 74 88 Q 74 76 84 76 Q 94 76 94 86 Z\" fill=\"#f6a85b\""s + o + "/>"s +
           "<circle cx=\"84\" cy=\"82\" r=\"4\" fill=\"none\""s + stroke(2) + "/>"s +
           "<path d=\"M 74 86 Q 68 86 68 80\" fill=\"none\""s + stroke(2.5) + " stroke-linecap=\"round\"/>"},
      {"com.tobbelwick.dentist", "Happy Teeth", "Brush until they sparkle!", "#d9f1ff",
       "<path d=\"M 24 26 Q 24 12 40 14 Q 50 18 60 14 Q 76 12 76 26 Q 78 42 70 56 Q 66 66 64 82 Q 62 90 57 88 "
       "Q 54 76 50 70 Q 46 76 43 88 Q 38 90 36 82 Q 34 66 30 56 Q 22 42 24 26 Z\" fill=\"#ffffff\""s +
           o + "/>"s + eyes(40, 60, 36, 3.5) + cheeks(34, 66, 46) + smile(50, 45, 6) + star(80, 16, 7) +
           star(18, 60, 5, "#ffe98a") + star(84, 64, 4, "#ffe98a") +
           "<rect x=\"6\" y=\"74\" width=\"30\" height=\"7\" rx=\"3.5\" fill=\"#6cc46a\""s + o +
           " transform=\"rotate(-30 20 78)\"/>"s +
           "<rect x=\"4\" y=\"68\" width=\"10\" height=\"7\" rx=\"2\" fill=\"#bfe9ff\""s + o +
           " transform=\"rotate(-30 20 78)\"/>"},
      {"com.tobbelwick.bakery", "Puppy Bakery", "Bake, ice and share!", "#ffe0ec",
       "<path d=\"M 24 56 L 76 56 L 68 90 L 32 90 Z\" fill=\"#8fd0f0\""s + o + "/>"s +
           "<path d=\"M 36 58 L 40 88 M 50 58 L 50 88 M 64 58 L 60 88\" fill=\"none\" stroke=\"#6fb8e6\" "
           "stroke-width=\"2.5\"/>"s +
           "<path d=\"M 18 56 Q 14 40 30 38 Q 32 22 50 24 Q 68 22 70 38 Q 86 40 82 56 Z\" fill=\"#fff3f7\""s + o +
           "/>"s +
           "<path d=\"M 30 44 L 34 46 M 44 36 L 47 39 M 60 44 L 63 42 M 68 50 L 71 51 M 40 50 L 42 53\" fill=\"none\" "
           "stroke=\"#ff8fb1\" stroke-width=\"3\" stroke-linecap=\"round\"/>"s +
           "<circle cx=\"52\" cy=\"18\" r=\"8\" fill=\"#e8506f\""s + o + "/>"s +
           "<path d=\"M 54 10 Q 58 2 66 4\" fill=\"none\""s + stroke(2.5) + " stroke-linecap=\"round\"/>"s +
           eyes(42, 58, 70, 3) + smile(50, 77, 5)},
      {"com.tobbelwick.farm", "Farm Friends", "Feed the animals!", "#fff3c4",
       "<path d=\"M 20 28 Q 8 20 12 34 Q 16 40 24 38 Z M 80 28 Q 92 20 88 34 Q 84 40 76 38 Z\" fill=\"#ffffff\""s + o +
           "/>"s + "<path d=\"M 30 20 Q 26 8 34 10 M 70 20 Q 74 8 66 10\" fill=\"none\""s + stroke(4) +
           " stroke-linecap=\"round\"/>"s + "<ellipse cx=\"50\" cy=\"46\" rx=\"30\" ry=\"30\" fill=\"#ffffff\""s + o +
           "/>"s + "<path d=\"M 30 26 Q 40 22 42 34 Q 36 42 28 36 Z\" fill=\"#5a3b2e\"/>"s +
           "<path d=\"M 70 50 Q 80 46 78 60 Q 70 62 68 56 Z\" fill=\"#5a3b2e\"/>"s + eyes(40, 60, 42, 3.5) +
           "<ellipse cx=\"50\" cy=\"70\" rx=\"20\" ry=\"14\" fill=\"#ffc1d0\""s + o + "/>"s +
           "<ellipse cx=\"43\" cy=\"70\" rx=\"3\" ry=\"4\" fill=\"#c76a86\"/><ellipse cx=\"57\" cy=\"70\" rx=\"3\" "
           "ry=\"4\" "
           "fill=\"#c76a86\"/>"s +
           "<path d=\"M 6 92 Q 50 84 94 92\" fill=\"none\" stroke=\"#8fd27a\" stroke-width=\"6\" "
           "stroke-linecap=\"round\"/>"},
      {"com.tobbelwick.puzzle", "Picture Puzzles", "Find where each piece goes!", "#e6ddff",
       "<path d=\"M 14 18 L 44 18 Q 40 8 48 8 Q 56 8 52 18 L 82 18 L 82 46 Q 92 42 92 50 Q 92 58 82 54 L 82 82 L 14 82 "
       "Z\" "
       "fill=\"#ffd23f\""s +
           o + "/>"s +
           "<path d=\"M 48 18 L 48 46 Q 40 42 40 50 Q 40 58 48 54 L 48 82 M 14 50 L 82 50\" fill=\"none\""s +
           stroke(3) + "/>"s + "<circle cx=\"30\" cy=\"34\" r=\"8\" fill=\"#e8506f\""s + o + "/>"s +
           "<path d=\"M 58 42 L 66 26 L 74 42 Z\" fill=\"#6cc46a\""s + o + "/>"s +
           "<rect x=\"22\" y=\"58\" width=\"16\" height=\"16\" rx=\"3\" fill=\"#7cc8f2\""s + o + "/>"s +
           star(65, 66, 9) + "<path d=\"M 70 86 L 90 86 L 90 78 Q 96 78 96 84\" fill=\"none\""s + stroke(0) + "/>"},
      {"com.tobbelwick.colours", "Colour Fun", "Paint with every colour!", "#fff0d6",
       "<path d=\"M 50 14 Q 88 14 90 46 Q 92 66 74 64 Q 64 62 64 72 Q 64 88 46 86 Q 12 82 12 50 Q 12 14 50 14 Z\" "
       "fill=\"#f7e3c6\""s +
           o + "/>"s + "<circle cx=\"34\" cy=\"34\" r=\"7\" fill=\"#e8506f\""s + o + "/>"s +
           "<circle cx=\"54\" cy=\"28\" r=\"7\" fill=\"#ffd23f\""s + o + "/>"s +
           "<circle cx=\"72\" cy=\"40\" r=\"7\" fill=\"#6cc46a\""s + o + "/>"s +
           "<circle cx=\"28\" cy=\"56\" r=\"7\" fill=\"#4a8fe0\""s + o + "/>"s +
           "<circle cx=\"44\" cy=\"70\" r=\"6\" fill=\"#b07fe0\""s + o + "/>"s +
           "<rect x=\"66\" y=\"46\" width=\"8\" height=\"40\" rx=\"4\" fill=\"#d9975a\""s + o +
           " transform=\"rotate(35 70 66)\"/>"s +
           "<path d=\"M 78 80 Q 88 90 94 84 Q 92 76 84 74 Z\" fill=\"#4a8fe0\""s + o + "/>"},
      {"com.tobbelwick.zoo", "Zoo Day", "Say hello to the lion!", "#ffeab0",
       "<g fill=\"#e69a3c\""s + o + ">"s +
           "<circle cx=\"50\" cy=\"16\" r=\"12\"/><circle cx=\"74\" cy=\"24\" r=\"12\"/><circle cx=\"84\" cy=\"48\" "
           "r=\"12\"/>"
           "<circle cx=\"74\" cy=\"72\" r=\"12\"/><circle cx=\"50\" cy=\"82\" r=\"12\"/><circle cx=\"26\" cy=\"72\" "
           "r=\"12\"/>"
           "<circle cx=\"16\" cy=\"48\" r=\"12\"/><circle cx=\"26\" cy=\"24\" r=\"12\"/></g>"s +
           "<circle cx=\"50\" cy=\"48\" r=\"28\" fill=\"#ffd27a\""s + o + "/>"s +
           "<circle cx=\"30\" cy=\"26\" r=\"7\" fill=\"#ffd27a\""s + o +
           "/><circle cx=\"70\" cy=\"26\" r=\"7\" fill=\"#ffd27a\""s + o + "/>"s + eyes(40, 60, 44, 3.5) +
           cheeks(33, 67, 56) + "<path d=\"M 45 54 L 55 54 L 50 60 Z\" fill=\"#8a5a3c\""s + o + "/>"s +
           "<path d=\"M 50 60 Q 45 67 40 63 M 50 60 Q 55 67 60 63\" fill=\"none\""s + stroke(2.5) +
           " stroke-linecap=\"round\"/>"},
      {"com.tobbelwick.music", "Music Band", "Drum, shake and sing!", "#ffd9d2",
       "<ellipse cx=\"46\" cy=\"78\" rx=\"32\" ry=\"10\" fill=\"#e8506f\""s + o + "/>"s +
           "<path d=\"M 14 56 L 14 78 Q 46 92 78 78 L 78 56\" fill=\"#e8506f\""s + o + "/>"s +
           "<path d=\"M 14 60 L 30 84 L 46 62 L 62 84 L 78 60\" fill=\"none\" stroke=\"#ffd23f\" stroke-width=\"3\"/>"s +
           "<ellipse cx=\"46\" cy=\"56\" rx=\"32\" ry=\"10\" fill=\"#fff6e8\""s + o + "/>"s +
           "<path d=\"M 30 50 L 14 22 M 58 48 L 76 24\" fill=\"none\" stroke=\"#d9975a\" stroke-width=\"5\" "
           "stroke-linecap=\"round\"/>"s +
           "<circle cx=\"14\" cy=\"22\" r=\"5\" fill=\"#ffd23f\""s + o +
           "/><circle cx=\"76\" cy=\"24\" r=\"5\" fill=\"#ffd23f\""s + o + "/>"s + note(84, 44, "#4a8fe0") +
           note(34, 24, "#b07fe0")},
      {"com.tobbelwick.trains", "Choo-Choo Trains", "All aboard for a ride!", "#cfeefc",
       "<path d=\"M 4 86 L 96 86\" fill=\"none\""s + stroke(4) + " stroke-linecap=\"round\"/>"s +
           "<rect x=\"14\" y=\"30\" width=\"30\" height=\"44\" rx=\"5\" fill=\"#4a8fe0\""s + o + "/>"s +
           "<rect x=\"20\" y=\"38\" width=\"18\" height=\"14\" rx=\"3\" fill=\"#fff6d0\""s + o + "/>"s +
           "<rect x=\"10\" y=\"24\" width=\"38\" height=\"9\" rx=\"4\" fill=\"#e8506f\""s + o + "/>"s +
           "<rect x=\"42\" y=\"46\" width=\"44\" height=\"28\" rx=\"6\" fill=\"#e8506f\""s + o + "/>"s +
           "<rect x=\"62\" y=\"28\" width=\"10\" height=\"20\" rx=\"2\" fill=\"#5a6a80\""s + o + "/>"s +
           "<circle cx=\"74\" cy=\"16\" r=\"6\" fill=\"#ffffff\" opacity=\"0.9\"/><circle cx=\"86\" cy=\"8\" r=\"4\" "
           "fill=\"#ffffff\" opacity=\"0.8\"/>"s +
           "<circle cx=\"26\" cy=\"78\" r=\"9\" fill=\"#ffd23f\""s + o +
           "/><circle cx=\"56\" cy=\"78\" r=\"8\" fill=\"#ffd23f\""s + o +
           "/><circle cx=\"76\" cy=\"78\" r=\"8\" fill=\"#ffd23f\""s + o + "/>"s + eyes(58, 72, 58, 3) +
           smile(65, 65, 4)},
      {"com.tobbelwick.doctor", "Teddy Doctor", "Make teddy feel better!", "#e3f7e8",
       "<circle cx=\"26\" cy=\"24\" r=\"11\" fill=\"#c98f5e\""s + o +
           "/><circle cx=\"74\" cy=\"24\" r=\"11\" "
           "fill=\"#c98f5e\""s +
           o + "/>"s +
           "<circle cx=\"26\" cy=\"24\" r=\"5\" fill=\"#f2c9a0\"/><circle cx=\"74\" cy=\"24\" r=\"5\" "
           "fill=\"#f2c9a0\"/>"s +
           "<circle cx=\"50\" cy=\"50\" r=\"32\" fill=\"#c98f5e\""s + o + "/>"s +
           "<ellipse cx=\"50\" cy=\"62\" rx=\"15\" ry=\"11\" fill=\"#f2c9a0\""s + o + "/>"s +
           "<ellipse cx=\"50\" cy=\"56\" rx=\"5\" ry=\"3.5\" fill=\"#3a2a22\"/>"s + eyes(38, 62, 44, 3.5) +
           smile(50, 63, 5) + "<rect x=\"52\" y=\"24\" width=\"26\" height=\"10\" rx=\"4\" fill=\"#ffe0ad\""s + o +
           " transform=\"rotate(30 65 29)\"/>"s +
           "<path d=\"M 80 70 L 92 70 M 86 64 L 86 76\" fill=\"none\" stroke=\"#e8506f\" stroke-width=\"5\" "
           "stroke-linecap=\"round\"/>"},
  };
}

// Returns a reference into `all`, which must outlive it; the `id` may be a temporary. An unknown
// id ends the program, so callers get a valid game without checking. Files written before that
// point stay on disk.
const Game& find(const std::vector<Game>& all, const std::string& id) {
  for (const auto& g : all)
    if (id == g.id) return g;
  std::fprintf(stderr, "promo-art: no game %s\n", id.c_str());
  std::exit(1);
}

/// A game's picture as a group: its rounded tile and its art, `size` pixels square at (x, y).
std::string tile(const Game& g, double x, double y, double size) {
  double s = size / 100;
  // The border is 4 wide on a rectangle from 2 to 98, so its outer edge lies exactly on 0 and 100.
  // The inner group maps the art's 0 to 100 onto 9 to 91, which keeps it off the border. Nothing
  // clips the art, so shapes drawn beyond its box would still show.
  return "<g transform=\"translate(" + num(x) + " " + num(y) + ") scale(" + num(s) + ")\">\n" +
         "<rect x=\"2\" y=\"2\" width=\"96\" height=\"96\" rx=\"20\" fill=\"" + g.back + "\"" + stroke(4) + "/>\n" +
         "<g transform=\"translate(9 9) scale(0.82)\">\n" + g.art + "\n</g>\n</g>\n";
}

// The view box equals the size in pixels, so the drawing code can treat one unit as one pixel. The
// element is left open: each caller appends its shapes and then the closing tag.
std::string svgOpen(int w, int h) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
         std::to_string(h) + "\">\n";
}

bool writeText(const std::string& file, const std::string& text) {
  // Replaces an existing file but creates no folders. If the file can't be opened, the stream is
  // already in a failed state, the output below does nothing, and the check reports it.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) std::fprintf(stderr, "promo-art: cannot write %s\n", file.c_str());
  return static_cast<bool>(out);
}

/// Rasterises SVG text at its own size and writes it as a PNG.
bool savePng(const std::string& file, const std::string& svg) {
  // The stream reads straight from the string's memory without copying it, so `svg` must stay
  // unchanged until the stream is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
  // The SVG loader leaves the stream open, so it is closed here, before the check, on success and
  // on failure alike.
  if (rw) SDL_RWclose(rw);
  // Null both when the stream couldn't be made and when the SVG couldn't be read; one message
  // serves for both, as SDL_image shares SDL's error text.
  if (!s) {
    std::fprintf(stderr, "promo-art: %s: %s\n", file.c_str(), IMG_GetError());
    return false;
  }
  // Returns 0 on success. The folder must already exist. The surface is released before the result
  // is checked, so neither outcome leaks it.
  int rc = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) std::fprintf(stderr, "promo-art: %s: %s\n", file.c_str(), IMG_GetError());
  return rc == 0;
}

/// Four games' pictures, 256 pixels each, in the order of the zone's ids: upper-left, upper-right,
/// lower-left, lower-right.
std::string grid(const std::vector<Game>& all, const char* const (&ids)[4]) {
  std::string svg = svgOpen(512, 512);
  // k % 2 is the column and k / 2 the row: k = 1 lands at (262, 6) and k = 2 at (6, 262). The
  // order of `ids` therefore fixes which quarter shows which game. The parameter's array type lets
  // only lists of exactly four compile.
  for (int k = 0; k < 4; ++k) svg += tile(find(all, ids[k]), (k % 2) * 256 + 6, (k / 2) * 256 + 6, 244);
  return svg + "</svg>\n";
}

/// One game's promotion: its picture, its name and its line on a soft card.
std::string single(Letters& letters, const Game& g) {
  std::string svg = svgOpen(600, 360);
  // The border is 8 wide around a rectangle inset by 4, so its outer edge meets the picture's edge
  // and isn't cut off.
  svg += "<rect x=\"4\" y=\"4\" width=\"592\" height=\"352\" rx=\"36\" fill=\"" + std::string(g.back) + "\"" +
         stroke(8) + "/>\n";
  // A pale wave along the bottom. It ends at 8, 592 and 352, the inner edges of the border, and
  // comes before the tile so that the picture covers it.
  svg +=
      "<path d=\"M 8 300 Q 150 270 300 296 T 592 288 L 592 320 Q 592 352 560 352 L 40 352 Q 8 352 8 320 Z\" "
      "fill=\"#ffffff\" opacity=\"0.45\"/>\n";
  svg += tile(g, 28, 50, 250);
  // Centre of the text column. The limit of 280 below keeps a name between 300 and 580, right of
  // the tile, which ends by 278, and left of the border, which starts at 592.
  double cx = 440;
  std::string name = g.name;
  // Two words on two lines when the name is long.
  size_t space = name.find(' ');
  // Splits at the first space and drops it: "Farm Friends", if too wide, becomes "Farm" above
  // "Friends". A name without a space stays on one line whatever its width, and neither half is
  // measured again.
  if (letters.width(name, 44) > 280 && space != std::string::npos) {
    svg += letters.centred(name.substr(0, space), cx, 128, 44, kInk);
    svg += letters.centred(name.substr(space + 1), cx, 180, 44, kInk);
  } else {
    svg += letters.centred(name, cx, 160, 44, kInk);
  }
  svg += letters.centred(g.line, cx, 236, 21, "#7a5a48");
  svg += letters.centred("by Tobbelwick", cx, 290, 19, "#9a7a66");
  svg += star(330, 60, 12) + star(560, 84, 9, "#ffe98a") + star(560, 40, 6, "#ffe98a");
  return svg + "</svg>\n";
}

/// The house interstitial: three of the maker's games with their names, under the maker's line.
std::string interstitial(Letters& letters, const std::vector<Game>& all) {
  std::string svg = svgOpen(1000, 600);
  // The gradients are found by id through the url(#...) fills below, so each id and its use must
  // change together.
  svg +=
      "<defs><linearGradient id=\"isky\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\"><stop offset=\"0\" "
      "stop-color=\"#bfe6ff\"/><stop offset=\"1\" stop-color=\"#fde7f3\"/></linearGradient>"
      "<linearGradient id=\"ihill\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\"><stop offset=\"0\" "
      "stop-color=\"#b8ec97\"/><stop offset=\"1\" stop-color=\"#86cf6c\"/></linearGradient></defs>\n";
  svg += "<rect width=\"1000\" height=\"600\" fill=\"url(#isky)\"/>\n";
  svg +=
      "<ellipse cx=\"300\" cy=\"150\" rx=\"70\" ry=\"22\" fill=\"#ffffff\" opacity=\"0.8\"/>"
      "<ellipse cx=\"720\" cy=\"140\" rx=\"80\" ry=\"20\" fill=\"#ffffff\" opacity=\"0.8\"/>\n";
  // The hill comes after the sky and clouds but before the tiles and name bands, which overlap it
  // and must stay on top.
  svg += "<path d=\"M 0 480 Q 180 430 360 470 T 720 460 T 1000 450 L 1000 600 L 0 600 Z\" fill=\"url(#ihill)\"/>\n";
  // Clear of both top corners, where the game puts its mark and the close button.
  svg += letters.centred("More games from Tobbelwick", 500, 100, 44, kInk);
  const char* ids[3] = {"com.tobbelwick.garden", "com.tobbelwick.zoo", "com.tobbelwick.trains"};
  for (int k = 0; k < 3; ++k) {
    const Game& g = find(all, ids[k]);
    // Left edges at 120, 410 and 700. With tiles 210 wide that leaves gaps of 80, enough for the
    // name bands, which reach 20 past the tile on each side.
    double x = 120 + k * 290;
    // A soft shadow, 6 to the right of and 10 below the tile. It has to be added before the tile
    // to lie behind it.
    svg += "<rect x=\"" + num(x + 6) +
           "\" y=\"186\" width=\"210\" height=\"210\" rx=\"44\" fill=\"#000000\" "
           "opacity=\"0.12\"/>\n";
    svg += tile(g, x, 176, 210);
    // The name on a soft band, not on anything shaped like a button.
    svg += "<rect x=\"" + num(x - 20) +
           "\" y=\"414\" width=\"250\" height=\"50\" rx=\"12\" fill=\"#ffffff\" "
           "opacity=\"0.7\"/>\n";
    // x + 105 is the middle of both the tile and its band. A name wider than 230 at size 27 is
    // drawn at 23, which leaves about 10 on each side of the 250 wide band: 260 shrinks to about
    // 221. Names up to 270 wide at size 27 still fit that way.
    svg += letters.centred(g.name, x + 105, 449, letters.width(g.name, 27) > 230 ? 23 : 27, kInk);
  }
  svg += star(80, 300, 18) + star(930, 260, 14, "#ffe98a") + star(905, 520, 10, "#ffe98a") + star(60, 520, 12);
  svg += letters.centred("Play and learn, for children aged 2 to 5", 500, 548, 24, "#4f7a3f");
  return svg + "</svg>\n";
}

/// The house banner: the maker's line beside four of its games.
std::string banner(Letters& letters, const std::vector<Game>& all) {
  std::string svg = svgOpen(1000, 90);
  svg +=
      "<defs><linearGradient id=\"bbg\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\"><stop offset=\"0\" "
      "stop-color=\"#fff6d8\"/><stop offset=\"1\" stop-color=\"#ffe0c2\"/></linearGradient></defs>\n";
  svg += "<rect width=\"1000\" height=\"90\" fill=\"url(#bbg)\"/>\n";
  svg += "<rect x=\"3\" y=\"3\" width=\"994\" height=\"84\" rx=\"16\" fill=\"none\"" + stroke(4) + "/>\n";
  // The left end stays plain: the game's mark goes there.
  svg += letters.centred("Games from Tobbelwick", 330, 56, 30, kInk);
  const char* ids[4] = {"com.tobbelwick.bakery", "com.tobbelwick.music", "com.tobbelwick.puzzle",
                        "com.tobbelwick.colours"};
  // The tiles start at 560, 665, 770 and 875, to the right of the line of text, which is centred
  // on 330.
  for (int k = 0; k < 4; ++k) svg += tile(find(all, ids[k]), 560 + k * 105, 8, 74);
  return svg + "</svg>\n";
}

/// The "Ad" mark the game draws over every ad (platform/sdl/AdMarkArt.cpp).
std::string mark(Letters& letters) {
  // The letters are laid out at the origin and moved by the transform, so their path data doesn't
  // depend on where the pill is. At size 64 the scale is 1. The first rectangle is the shadow, 3
  // lower than the pill that covers it. No line break ends the text; `main` adds one when
  // printing.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"136\" height=\"76\" viewBox=\"0 0 136 76\">\n"
         "<rect x=\"3\" y=\"6\" width=\"130\" height=\"67\" rx=\"33\" fill=\"#000000\" opacity=\"0.25\"/>\n"
         "<rect x=\"3\" y=\"3\" width=\"130\" height=\"67\" rx=\"33\" fill=\"#ffd23f\" stroke=\"#5a3b2e\" "
         "stroke-width=\"5\"/>\n"
         "<path transform=\"translate(23 60.5)\" fill=\"#5a3b2e\" d=\"" +
         letters.path("Ad", 0, 0, 64) + "\"/>\n</svg>";
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 means wrong usage; 1 means that the font, a game or an output file failed.
  if (argc != 2) {
    std::fprintf(stderr, "usage: promo-art SERVER_FOLDER | promo-art --mark\n");
    return 2;
  }
  // Opened before the argument is looked at, so both modes need the font.
  Letters letters;
  if (std::string(argv[1]) == "--mark") {
    std::printf("%s\n", mark(letters).c_str());
    return 0;
  }
  // Any argument other than --mark is taken as the folder. Its promo and ads subfolders must
  // already exist, because neither writer creates them.
  std::string out = argv[1];
  const auto all = games();
  // The three lists together use each of the twelve games once. Their order is the order of the
  // quarters in `grid`.
  const char* const ac[4] = {"com.tobbelwick.bubblebath", "com.tobbelwick.kitchen", "com.tobbelwick.garden",
                             "com.tobbelwick.dentist"};
  const char* const acEnd[4] = {"com.tobbelwick.bakery", "com.tobbelwick.farm", "com.tobbelwick.puzzle",
                                "com.tobbelwick.colours"};
  const char* const b[4] = {"com.tobbelwick.zoo", "com.tobbelwick.music", "com.tobbelwick.trains",
                            "com.tobbelwick.doctor"};
  bool ok = true;
  // &= doesn't short-circuit, so a file that fails doesn't keep the others from being written. One
  // failure is enough to leave `ok` false and make the exit status 1.
  ok &= savePng(out + "/promo/grid_ac.png", grid(all, ac));
  ok &= savePng(out + "/promo/grid_acend.png", grid(all, acEnd));
  ok &= savePng(out + "/promo/grid_b.png", grid(all, b));
  ok &= savePng(out + "/promo/single_first.png", single(letters, find(all, "com.tobbelwick.bubblebath")));
  ok &= savePng(out + "/promo/single_end.png", single(letters, find(all, "com.tobbelwick.farm")));
  // The ads are written as SVG text, without a trial rasterising, so a mistake in their markup
  // wouldn't show up as an error here.
  ok &= writeText(out + "/ads/interstitial.svg", interstitial(letters, all));
  ok &= writeText(out + "/ads/banner.svg", banner(letters, all));
  return ok ? 0 : 1;
}
