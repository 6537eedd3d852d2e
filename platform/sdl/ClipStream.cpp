/*
 * Plays PCM WAV clips from disk in small pieces, converted to the mixer's format. readWavLayout
 * walks the file's chunks to find the sample format and the byte range of the samples;
 * ClipStream::open opens the file at that range and sets up an SDL audio stream. After that, fill
 * pulls converted bytes and calls feed for another piece whenever the converter has none to give.
 * The file position, the bytes left and the end flags belong to one play.
 */
#include "platform/sdl/ClipStream.h"

#include <algorithm>
#include <cstring>

namespace eng::sdl {

namespace {
// The top byte is widened first: as an int, 0x80 or more shifted by 24 would reach the sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
bool readExactly(SDL_RWops* rw, uint8_t* out, size_t n) { return SDL_RWread(rw, out, 1, n) == n; }
constexpr int kPiece = 8192;  // bytes of the file read at a time
}  // namespace

bool readWavLayout(SDL_RWops* rw, WavLayout& out) {
  uint8_t riff[12];
  if (!rw || !readExactly(rw, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return false;
  const int64_t fileSize = SDL_RWsize(rw);
  bool haveFormat = false;
  WavLayout w;
  for (;;) {
    uint8_t head[8];
    if (!readExactly(rw, head, sizeof head)) return false;
    const uint32_t size = le32(head + 4);
    // Where the chunk's body starts. The skip below counts from here, so a format chunk longer
    // than the 16 bytes read is still passed whole.
    const int64_t at = SDL_RWtell(rw);
    if (at < 0) return false;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      uint8_t f[16];
      if (size < sizeof f || !readExactly(rw, f, sizeof f)) return false;
      const int tag = le16(f), channels = le16(f + 2), bits = le16(f + 14), align = le16(f + 12);
      const uint32_t rate = le32(f + 4);
      if (tag != 1 || channels < 1 || channels > 8 || rate < 1000 || rate > 384000) return false;
      switch (bits) {
        case 8:
          w.format = AUDIO_U8;
          break;
        case 16:
          w.format = AUDIO_S16LSB;
          break;
        case 32:
          w.format = AUDIO_S32LSB;
          break;
        default:
          return false;
      }
      w.channels = channels;
      w.rate = static_cast<int>(rate);
      // The header must agree with the computed frame: 16-bit stereo gives 2 * 16 / 8 = 4.
      if (align != w.frameBytes()) return false;
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      // Without a format frameBytes() is 0, and the remainder below would divide by it.
      if (!haveFormat) return false;
      w.dataOffset = at;
      w.dataBytes = size;
      if (fileSize >= 0) w.dataBytes = std::min<int64_t>(w.dataBytes, std::max<int64_t>(0, fileSize - at));
      // Keeps whole frames only: at 4 bytes a frame, 1003 becomes 1000.
      w.dataBytes -= w.dataBytes % w.frameBytes();
      out = w;
      return true;
    }
    // Chunks are padded to an even size.
    if (SDL_RWseek(rw, at + size + (size & 1), RW_SEEK_SET) < 0) return false;
  }
}

std::unique_ptr<ClipStream> ClipStream::open(const std::string& file, const WavLayout& layout, bool loop,
                                             SDL_AudioFormat outFormat, int outChannels, int outRate) {
  std::unique_ptr<ClipStream> s(new ClipStream);
  s->rw_ = SDL_RWFromFile(file.c_str(), "rb");
  if (!s->rw_ || SDL_RWseek(s->rw_, layout.dataOffset, RW_SEEK_SET) < 0) return nullptr;
  s->convert_ = SDL_NewAudioStream(layout.format, static_cast<Uint8>(layout.channels), layout.rate, outFormat,
                                   static_cast<Uint8>(outChannels), outRate);
  if (!s->convert_) return nullptr;
  s->layout_ = layout;
  s->left_ = layout.dataBytes;
  s->loop_ = loop;
  // Unsigned 8-bit samples rest at the middle of their range, not at 0.
  s->silence_ = outFormat == AUDIO_U8 ? 0x80 : 0;
  return s;
}

ClipStream::~ClipStream() {
  if (convert_) SDL_FreeAudioStream(convert_);
  if (rw_) SDL_RWclose(rw_);
}

bool ClipStream::feed() {
  uint8_t piece[kPiece];
  bool rewound = false;
  for (;;) {
    if (left_ > 0) {
      const size_t want = static_cast<size_t>(std::min<int64_t>(left_, kPiece));
      const size_t got = SDL_RWread(rw_, piece, 1, want);
      if (got > 0) {
        left_ -= static_cast<int64_t>(got);
        return SDL_AudioStreamPut(convert_, piece, static_cast<int>(got)) == 0;
      }
      left_ = 0;  // the file ends early: take that as the clip's end
    }
    if (!loop_ || rewound || SDL_RWseek(rw_, layout_.dataOffset, RW_SEEK_SET) < 0) return false;
    rewound = true;
    // The converter is not flushed here, so a loop's start follows its end without a break.
    left_ = layout_.dataBytes;
  }
}

void ClipStream::fill(uint8_t* out, int len) {
  int done = 0;
  while (done < len) {
    const int got = SDL_AudioStreamGet(convert_, out + done, len - done);
    if (got > 0) {
      done += got;
      continue;
    }
    if (got < 0 || ended_) break;
    if (!feed()) {
      // What the converter still holds comes out once, then the clip is over.
      if (flushed_) {
        ended_ = true;
      } else {
        // The next pass collects the flushed remainder; only when feed fails again is the clip
        // marked ended.
        flushed_ = true;
        SDL_AudioStreamFlush(convert_);
      }
    }
  }
  if (done < len) std::memset(out + done, silence_, static_cast<size_t>(len - done));
}

}  // namespace eng::sdl
