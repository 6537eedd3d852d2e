/*
 * Turns a text part into a picture whose colour is white throughout and whose letters live in the
 * alpha. render() splits the text at newlines, picks a font for each paragraph and lets wrap()
 * break it into lines, each with its font and height. A first pass over the lines settles the
 * picture's size, and a second writes each line and stamps it in place. The library and the fonts
 * are held just for one render call; what lasts between calls is the font paths and the first
 * error.
 */
#include "platform/sdl/TextPictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Ttf.h"

namespace eng::sdl {

namespace {

// A failed measurement counts as width 0, so wrap() takes such text as fitting and does not break
// it.
int widthOf(const TtfApi& ttf, TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  return ttf.SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
}

/// The fonts one picture is written with, closed when it is made.
class FontSet {
 public:
  FontSet(const TtfApi& ttf, const std::string& regular, const std::string& bold)
      : ttf_(ttf), regular_(regular), bold_(bold) {}
  ~FontSet() {
    for (auto& [key, f] : fonts_) ttf_.CloseFont(f);
  }
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  TTF_Font* get(bool bold, int px) {
    // The clamped size is also the key, so sizes beyond the limits share one font: 2 and 3 both
    // become 4.
    px = std::clamp(px, 4, 400);
    auto key = std::make_pair(bold, px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& file = bold ? bold_ : regular_;
    TTF_Font* f = file.empty() ? nullptr : ttf_.OpenFont(file.c_str(), px);
    // A font that fails to open is not kept, so the destructor has no null to close and a later
    // call tries again.
    if (f) fonts_[key] = f;
    return f;
  }

 private:
  const TtfApi& ttf_;
  // References, not copies: both paths must outlive the set.
  const std::string &regular_, &bold_;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

/// Bytes of the UTF-8 character starting at s[i].
size_t charLength(const std::string& s, size_t i) {
  // Counts at least one byte, even for a stray continuation byte, so a caller stepping through a
  // string always moves on. "é" (C3 A9) gives 2.
  size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

/// Lays the letters of a line's picture (their alpha) into `pixels` at (x0, y), keeping what is
/// already there where it is more opaque.
void stamp(SDL_Surface& line, int x0, int y, int width, int height, std::vector<Rgba8>& pixels) {
  SDL_Surface* s = &line;
  // SDL_ttf's blended lines are 32-bit with an alpha channel; anything else is converted first.
  SDL_Surface* converted = nullptr;
  if (s->format->BytesPerPixel != 4 || !s->format->Amask)
    s = converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  // When the conversion fails, this line stays blank and the rest of the picture is still made.
  if (!s) return;
  const Uint32 mask = s->format->Amask;
  const Uint8 shift = s->format->Ashift;
  SDL_LockSurface(s);
  for (int row = 0; row < s->h && y + row < height; ++row) {
    // The pitch is in bytes and may exceed the row's pixels, so the row is found on a byte pointer
    // before the cast.
    const auto* src =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(row) * s->pitch);
    Rgba8* dst = pixels.data() + static_cast<size_t>(y + row) * width + x0;
    for (int x = 0; x < s->w && x0 + x < width; ++x) {
      auto a = static_cast<Uint8>((src[x] & mask) >> shift);
      if (a > dst[x].a) dst[x].a = a;
    }
  }
  SDL_UnlockSurface(s);
  // Frees just the converted copy; the line's own surface belongs to the caller.
  if (converted) SDL_FreeSurface(converted);
}

struct Line {
  std::string text;
  TTF_Font* font;
  int skip;  // height the line takes
};

}  // namespace

TextPictures::TextPictures(const std::vector<std::string>& assetRoots) {
  regularFile_ = firstFont(assetRoots, "DejaVuSans.ttf");
  boldFile_ = firstFont(assetRoots, "DejaVuSans-Bold.ttf");
  // One of the two serves for both.
  if (regularFile_.empty()) regularFile_ = boldFile_;
  if (boldFile_.empty()) boldFile_ = regularFile_;
  if (regularFile_.empty()) error_ = "no font found (install fonts-dejavu-core)";
}

TextPictures::~TextPictures() = default;

void TextPictures::fail(const std::string& why) {
  if (!error_.empty()) return;  // said once; each text that cannot be written stays blank
  error_ = why;
  Log::line("Text: " + why + "; texts are not drawn");
}

std::vector<std::string> TextPictures::wrap(const TtfApi& ttf, TTF_Font* font, const std::string& paragraph,
                                            int widthPx) {
  if (widthPx <= 0) return {paragraph};
  std::vector<std::string> lines;
  std::string line;
  auto flush = [&] {
    lines.push_back(line);
    line.clear();
  };
  size_t i = 0;
  while (i < paragraph.size()) {
    size_t end = paragraph.find(' ', i);
    std::string word = paragraph.substr(i, end == std::string::npos ? std::string::npos : end - i);
    i = end == std::string::npos ? paragraph.size() : end + 1;
    // Two spaces in a row give an empty word. Skipping it means wrapped text keeps single spaces
    // and loses leading ones.
    if (word.empty()) continue;
    std::string joined = line.empty() ? word : line + " " + word;
    if (widthOf(ttf, font, joined) <= widthPx) {
      line = std::move(joined);
      continue;
    }
    if (!line.empty()) flush();
    // A word wider than the whole line (a long address): broken where the line is full.
    while (widthOf(ttf, font, word) > widthPx) {
      size_t cut = 0;
      while (cut < word.size()) {
        size_t next = cut + charLength(word, cut);
        // The first character is taken even if it alone is too wide; otherwise nothing would be
        // cut off and the outer loop would not end.
        if (cut > 0 && widthOf(ttf, font, word.substr(0, next)) > widthPx) break;
        cut = next;
      }
      line = word.substr(0, cut);
      flush();
      word.erase(0, cut);
    }
    // What is left of a broken word opens the next line, and later words may still join it.
    line = word;
  }
  // An empty paragraph, or one of spaces alone, still gives one empty line.
  if (!line.empty() || lines.empty()) flush();
  return lines;
}

TexturePtr TextPictures::render(const TextRenderer& part, float ppu) {
  const std::string& text = part.shownText();
  // Written as a negation so that a NaN scale is refused too.
  if (!ready() || text.empty() || !(ppu > 0)) return nullptr;
  // Must be declared before the FontSet: locals are destroyed in reverse order, so the fonts are
  // closed while the library is still running.
  TtfHold ttf;
  if (!ttf) {
    fail(ttf.error());
    return nullptr;
  }
  FontSet fonts(*ttf.operator->(), regularFile_, boldFile_);
  TTF_Font* body = fonts.get(false, static_cast<int>(std::lround(part.fontSize * ppu)));
  // Without a title size the title is the body font itself, so nothing more is opened.
  TTF_Font* title = part.titleSize > 0 ? fonts.get(true, static_cast<int>(std::lround(part.titleSize * ppu))) : body;
  TTF_Font* heading = part.boldHeadings ? fonts.get(true, static_cast<int>(std::lround(part.fontSize * ppu))) : body;
  if (!body || !title || !heading) {
    fail("cannot open the font " + regularFile_ + ": " + SDL_GetError());
    return nullptr;
  }
  const int wrapPx = part.wrapWidth > 0 ? std::min(kMaxSide, static_cast<int>(part.wrapWidth * ppu)) : 0;

  std::vector<Line> lines;
  size_t start = 0;
  bool first = true;
  // The `<=` lets a final newline give one last empty paragraph, but the test against text.size()
  // below keeps it from adding a gap at the bottom.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    TTF_Font* f = first && part.titleSize > 0 ? title : body;
    if (!first && part.boldHeadings && TextRenderer::isHeading(paragraph)) f = heading;
    if (paragraph.empty()) {
      // A gap between paragraphs: a little over half a line.
      if (end < text.size()) lines.push_back({"", nullptr, ttf->FontLineSkip(body) * 3 / 5});
    } else {
      for (auto& l : wrap(*ttf.operator->(), f, paragraph, wrapPx))
        lines.push_back({std::move(l), f, ttf->FontLineSkip(f)});
    }
    first = false;
    start = end + 1;
  }

  // A wrapped picture keeps the full wrap width even if its lines are shorter, so centred and
  // right-aligned lines refer to the part's width. Unwrapped, the widest line decides.
  int width = wrapPx, height = 0;
  for (const Line& l : lines) {
    height += l.skip;
    if (!wrapPx && l.font) width = std::max(width, widthOf(*ttf.operator->(), l.font, l.text));
  }
  width = std::min(width, kMaxSide);
  height = std::min(height, kMaxSide);
  if (width <= 0 || height <= 0) return nullptr;

  // White everywhere; the letters are in the alpha, so the drawer's colour gives them theirs.
  std::vector<Rgba8> pixels(static_cast<size_t>(width) * height, Rgba8{255, 255, 255, 0});
  int y = 0;
  for (const Line& l : lines) {
    if (y >= height) break;
    if (l.font && !l.text.empty()) {
      if (SDL_Surface* s = ttf->RenderUTF8_Blended(l.font, l.text.c_str(), SDL_Color{255, 255, 255, 255})) {
        int x0 = 0;
        // In a picture 200 wide, a line of 120 starts at 40 when centred and at 80 when
        // right-aligned. A line wider than the picture gives a negative start, which max() lifts
        // to 0, since stamp() clips at the right and bottom but not at the left.
        if (part.alignment == TextRenderer::Alignment::Center) x0 = (width - s->w) / 2;
        if (part.alignment == TextRenderer::Alignment::Right) x0 = width - s->w;
        stamp(*s, std::max(0, x0), y, width, height, pixels);
        SDL_FreeSurface(s);
      }
    }
    y += l.skip;
  }
  auto t = std::make_shared<Texture>(width, height, std::move(pixels));
  t->setName("text of " + part.gameObject().path());
  return t;
}

}  // namespace eng::sdl
