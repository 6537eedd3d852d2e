// Long sounds read from their file as they play, so that a 35 s story is never held decoded whole.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace eng::sdl {

/// A PCM WAV file's layout: where its samples are and what they are.
struct WavLayout {
  SDL_AudioFormat format = 0;
  int channels = 0;
  int rate = 0;
  int64_t dataOffset = 0;
  int64_t dataBytes = 0;  // what the file really holds, whatever the header claims
  int frameBytes() const { return channels * SDL_AUDIO_BITSIZE(format) / 8; }
  double seconds() const { return rate > 0 && frameBytes() > 0 ? double(dataBytes / frameBytes()) / rate : 0; }
};

/// Reads the RIFF header of an uncompressed PCM WAV (8, 16 or 32 bit): false for anything else
/// (compressed, float, malformed), which the mixer's own decoder is left to read or refuse.
bool readWavLayout(SDL_RWops* rw, WavLayout& out);

/// One play of a streamed clip, in the mixer's format. Used only on the audio thread once playing.
class ClipStream {
 public:
  /// Null when the file cannot be opened again or SDL cannot convert its format.
  static std::unique_ptr<ClipStream> open(const std::string& file, const WavLayout& layout, bool loop,
                                          SDL_AudioFormat outFormat, int outChannels, int outRate);
  ~ClipStream();
  ClipStream(const ClipStream&) = delete;
  ClipStream& operator=(const ClipStream&) = delete;

  /// Writes `len` bytes of sound; past the end of a clip that does not loop, silence.
  void fill(uint8_t* out, int len);
  bool ended() const { return ended_; }

 private:
  ClipStream() = default;
  /// Puts the next piece of the file into the converter; false at the end (after a loop's rewind
  /// that read nothing, too: a file that shrank must not spin the audio thread).
  bool feed();

  SDL_RWops* rw_ = nullptr;
  SDL_AudioStream* convert_ = nullptr;
  WavLayout layout_;
  int64_t left_ = 0;  // bytes of samples still to read before the end (or the loop's rewind)
  bool loop_ = false;
  bool flushed_ = false;
  bool ended_ = false;
  uint8_t silence_ = 0;
};

}  // namespace eng::sdl
