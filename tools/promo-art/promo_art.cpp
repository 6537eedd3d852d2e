// promo-art: draws the development server's promotion pictures (server/promo/*.png): three 2 x 2 grid
// pictures whose quarters are coloured tiles with one simple shape each, and two single pictures.
// Not part of the build; after changing it:
//   g++ -std=c++20 -O2 tools/promo-art/promo_art.cpp $(pkg-config --cflags --libs sdl2 SDL2_image) -o /tmp/promo-art
//   /tmp/promo-art server/promo
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

struct Rgb {
  uint8_t r, g, b;
};

enum class Shape { Circle, Square, Triangle, Diamond, Flower, Heart };

/// Whether point (u, v), each -1..1 from the centre of a tile (v up), is inside the shape.
bool inside(Shape s, float u, float v) {
  switch (s) {
    case Shape::Circle:
      return u * u + v * v < 0.36f;
    case Shape::Square:
      return std::fabs(u) < 0.5f && std::fabs(v) < 0.5f;
    case Shape::Triangle:
      return v > -0.5f && v < 0.6f && std::fabs(u) < (0.6f - v) * 0.6f;
    case Shape::Diamond:
      return std::fabs(u) + std::fabs(v) < 0.65f;
    case Shape::Flower: {
      float a = std::atan2(v, u), r = std::sqrt(u * u + v * v);
      return r < 0.35f + 0.25f * std::cos(5 * a);
    }
    case Shape::Heart: {
      float x = u * 1.3f, y = v * 1.3f + 0.2f;
      float q = x * x + y * y - 0.5f;
      return q * q * q - x * x * y * y * y < 0;
    }
  }
  return false;
}

struct Tile {
  Rgb background;
  Rgb shape;
  Shape kind;
};

/// Fills a w x h surface; colour(x, y) gets the pixel's column and row counted from the top.
bool save(const std::string& file, int w, int h, const std::function<Rgb(int, int)>& colour) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < w; ++x) {
      Rgb c = colour(x, y);
      uint8_t* p = row + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
  }
  int rc = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) std::fprintf(stderr, "promo-art: %s: %s\n", file.c_str(), IMG_GetError());
  return rc == 0;
}

/// One tile of size w x h at local pixel (x, y) from its top-left corner, with a light frame.
Rgb tilePixel(const Tile& t, int x, int y, int w, int h) {
  if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4) return {255, 255, 255};
  float u = (x + 0.5f) / w * 2 - 1, v = 1 - (y + 0.5f) / h * 2;
  return inside(t.kind, u, v) ? t.shape : t.background;
}

/// Quarters in the order of the store-id list: upper-left, upper-right, lower-left, lower-right.
bool grid(const std::string& file, int size, const Tile (&tiles)[4]) {
  int half = size / 2;
  return save(file, size, size, [&](int x, int y) {
    int k = (y < half ? 0 : 2) + (x < half ? 0 : 1);
    return tilePixel(tiles[k], x % half, y % half, half, half);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: promo-art OUTPUT_FOLDER\n");
    return 2;
  }
  std::string out = argv[1];
  const Rgb white{255, 255, 255}, navy{30, 40, 90};
  bool ok = true;
  ok &= grid(out + "/grid_ac.png", 256,
             {{{235, 87, 87}, white, Shape::Circle},
              {{242, 201, 76}, navy, Shape::Square},
              {{39, 174, 96}, white, Shape::Triangle},
              {{47, 128, 237}, white, Shape::Flower}});
  ok &= grid(out + "/grid_acend.png", 256,
             {{{155, 81, 224}, white, Shape::Heart},
              {{242, 153, 74}, white, Shape::Diamond},
              {{86, 204, 242}, navy, Shape::Circle},
              {{111, 207, 151}, navy, Shape::Square}});
  ok &= grid(out + "/grid_b.png", 256,
             {{{255, 138, 128}, navy, Shape::Flower},
              {{129, 212, 250}, navy, Shape::Heart},
              {{255, 213, 79}, navy, Shape::Triangle},
              {{174, 213, 129}, navy, Shape::Diamond}});
  ok &= save(out + "/single_first.png", 300, 180, [](int x, int y) {
    return tilePixel({{52, 152, 219}, {255, 255, 255}, Shape::Flower}, x, y, 300, 180);
  });
  ok &= save(out + "/single_end.png", 300, 180, [](int x, int y) {
    return tilePixel({{231, 76, 60}, {255, 236, 179}, Shape::Heart}, x, y, 300, 180);
  });
  return ok ? 0 : 1;
}
