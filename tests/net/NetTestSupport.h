// Helpers shared by the web-request, picture and development-server tests.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/Texture.h"
#include "platform/net/HttpClient.h"
#include "support/TempDir.h"

namespace nettest {

namespace fs = std::filesystem;

using TempDir = test::TempDir;

inline void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

/// A self-signed certificate for `altName` ("IP:127.0.0.1") as DIR/STEM.pem with its key DIR/STEM.key,
/// made by the openssl tool (in tools/deb-packages.txt); false when it cannot be made.
inline bool makeCertificate(const fs::path& dir, const std::string& stem, const std::string& altName) {
  std::string cmd =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=test -addext subjectAltName=" + altName +
      " -keyout '" + (dir / (stem + ".key")).string() + "' -out '" + (dir / (stem + ".pem")).string() +
      "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

enum class Encoding { Png, Jpeg };

/// Writes a w x h picture whose pixel at column x, row y (counted from the top) is colour(x, y).
inline void writePicture(const fs::path& p, int w, int h, Encoding enc,
                         const std::function<eng::Rgba8(int, int)>& colour) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr) << SDL_GetError();
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < w; ++x) {
      eng::Rgba8 c = colour(x, y);
      uint8_t* px = row + x * 4;
      px[0] = c.r;
      px[1] = c.g;
      px[2] = c.b;
      px[3] = c.a;
    }
  }
  fs::create_directories(p.parent_path());
  int rc = enc == Encoding::Png ? IMG_SavePNG(s, p.c_str()) : IMG_SaveJPG(s, p.c_str(), 95);
  SDL_FreeSurface(s);
  ASSERT_EQ(rc, 0) << IMG_GetError();
}

/// Top half red, bottom half blue: shows whether rows come out the right way up.
inline eng::Rgba8 redOverBlue(int h, int y) {
  return y < h / 2 ? eng::Rgba8{255, 0, 0, 255} : eng::Rgba8{0, 0, 255, 255};
}

/// Colour distance per channel, for lossy JPEG.
inline bool near(eng::Rgba8 a, eng::Rgba8 b, int tolerance = 24) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

/// Polls the client, as the frame loop does, until the request is done; bounded, so a hung
/// request fails the test instead of hanging it (20 s at most).
inline bool pollUntilDone(eng::net::HttpClient& http, const eng::net::HttpRequestPtr& req) {
  for (int i = 0; i < 10000 && !req->done(); ++i) {
    http.poll();
    if (!req->done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return req->done();
}

/// A loopback port that nothing listens on: bound once to get a free number, then closed.
inline int closedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  close(fd);
  return port;
}

/// The answer to one raw HTTP/1.1 request, sent exactly as given (no client-side clean-up of "..").
struct RawAnswer {
  int status = 0;
  std::string headers;
  std::string body;
};

inline RawAnswer rawGet(int port, const std::string& target) {
  RawAnswer out;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  timeval tv{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return out;
  }
  std::string req = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  if (send(fd, req.data(), req.size(), 0) != static_cast<ssize_t>(req.size())) {
    close(fd);
    return out;
  }
  std::string all;
  char buf[8192];
  for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) all.append(buf, static_cast<size_t>(n));
  close(fd);
  auto end = all.find("\r\n\r\n");
  if (all.rfind("HTTP/1.", 0) != 0 || end == std::string::npos) return out;
  out.status = std::atoi(all.c_str() + 9);
  out.headers = all.substr(0, end);
  out.body = all.substr(end + 4);
  return out;
}

/// The value of one header in a raw answer's header block ("" when absent).
inline std::string headerValue(const std::string& headers, const std::string& name) {
  std::istringstream in(headers);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    if (strcasecmp(key.c_str(), name.c_str()) != 0) continue;
    std::string v = line.substr(colon + 1);
    v.erase(0, v.find_first_not_of(' '));
    return v;
  }
  return {};
}

}  // namespace nettest

namespace nettest {

/// Hostile pictures, as an attacker or a broken server would send them.
namespace hostile {

inline void putBe32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

/// A PNG chunk with a correct length field (CRC left zero: the checks come before any CRC).
inline std::string pngChunk(const char* type, const std::string& data) {
  std::string c;
  putBe32(c, static_cast<uint32_t>(data.size()));
  c += type;
  c += data;
  putBe32(c, 0);
  return c;
}

/// 1.3 KB: a small image whose IDAT chunk declares 80 MB.
inline std::string idatBombPng() {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  putBe32(ihdr, 64);
  putBe32(ihdr, 64);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  png += pngChunk("IHDR", ihdr);
  putBe32(png, 80u << 20);
  png += "IDAT";
  png += std::string("\x78\x9c", 2);
  png.resize(1300, '\0');
  return png;
}

/// An SVG creative that declares 30000 x 30000.
inline std::string hugeSvg() {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000">)"
         R"(<rect width="30000" height="30000" fill="#ff0000"/></svg>)";
}

/// 66 bytes: no size, and path numbers that would make its natural size enormous.
inline std::string sizelessSvg() { return R"(<svg xmlns="http://www.w3.org/2000/svg"><path d="M0 0H9e9V9e9"/></svg>)"; }

/// A small declared size and one path of about `bytes` bytes of coordinates.
inline std::string longPathSvg(size_t bytes = 1u << 20) {
  std::string s = R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600"><path fill="#3366cc" d="M0 0)";
  uint32_t seed = 12345;
  while (s.size() < bytes) {
    seed = seed * 1664525u + 1013904223u;
    s += " L" + std::to_string(seed % 800) + " " + std::to_string((seed >> 12) % 600);
  }
  s += R"(Z"/></svg>)";
  return s;
}

}  // namespace hostile

}  // namespace nettest
