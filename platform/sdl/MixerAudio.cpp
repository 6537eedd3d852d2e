#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/sdl/ClipStream.h"
#include "platform/sdl/QuietAudioErrors.h"

namespace eng::sdl {

namespace {
std::atomic<bool> g_open{false};  // SDL_mixer is one global mixer: one backend at a time
constexpr int kChannelStep = 8;
// Longer clips play from their file (the bedtime story, the lullaby); shorter ones are decoded once
// and replayed from memory, as effects and loops want.
constexpr double kStreamSeconds = 10;

/// What a clip's backend holds: its decoded sound, or where in its file a streamed one's samples are.
struct MixerClip {
  std::shared_ptr<Mix_Chunk> chunk;
  std::string file;
  WavLayout layout;
  bool streamed() const { return !chunk; }
};

const MixerClip* mixerClipOf(const AudioClipPtr& c) {
  return c ? static_cast<const MixerClip*>(c->backend.get()) : nullptr;
}
bool hasSound(const AudioClipPtr& c) { return mixerClipOf(c) != nullptr; }

// A streamed play rides on a looping silent chunk; this channel effect replaces what it mixes by the
// file's sound. SDL_mixer removes the effect (and calls streamDone) when the channel halts.
void streamEffect(int, void* stream, int len, void* udata) {
  (*static_cast<std::unique_ptr<ClipStream>*>(udata))->fill(static_cast<uint8_t*>(stream), len);
}
void streamDone(int, void* udata) { delete static_cast<std::unique_ptr<ClipStream>*>(udata); }

int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

MixerAudio::MixerAudio() {
  if (g_open) {
    error_ = "the mixer is already open";
    return;
  }
  quietAudioLibraryErrors();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = std::string("no audio: ") + SDL_GetError();
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  // The game's sounds are all mono and never panned: a stereo mixer would hold every decoded sound
  // twice over. SDL spreads the one channel to the device's speakers.
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 1, 1024) != 0) {
    error_ = std::string("cannot open the mixer: ") + Mix_GetError();
    Mix_Quit();
    return;
  }
  allocated_ = 0;
  Mix_AllocateChannels(kChannelStep);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  // A tenth of a second, whatever its content: a streamed play's effect writes over all of it.
  silentLoop_.assign(static_cast<size_t>(freq / 10) * channels * (SDL_AUDIO_BITSIZE(format) / 8), 0);
  silentChunk_ = Mix_QuickLoad_RAW(silentLoop_.data(), static_cast<Uint32>(silentLoop_.size()));
  open_ = g_open = true;
}

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  if (silentChunk_) Mix_FreeChunk(silentChunk_);
  Mix_CloseAudio();
  Mix_Quit();
  g_open = false;
}

AudioClipPtr MixerAudio::loadClip(const std::string& file, std::string& error) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    error = "cannot load the sound: cannot read " + file;
    return nullptr;
  }
  WavLayout layout;
  if (readWavLayout(rw, layout) && layout.seconds() >= kStreamSeconds) {
    SDL_RWclose(rw);
    if (!g_open) {
      error = "audio is not open";
      return nullptr;
    }
    auto m = std::make_shared<MixerClip>();
    m->file = file;
    m->layout = layout;
    auto clip = std::make_shared<AudioClip>();
    clip->length = static_cast<float>(layout.seconds());
    clip->backend = m;
    return clip;
  }
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) < 0) {
    SDL_RWclose(rw);
    error = "cannot load the sound: cannot read " + file;
    return nullptr;
  }
  return decodeChunk(rw, error);
}

bool MixerAudio::streamed(const AudioClip& clip) {
  auto* m = static_cast<const MixerClip*>(clip.backend.get());
  return m && m->streamed();
}

AudioClipPtr MixerAudio::decodeClip(const std::string& bytes, std::string& error) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "cannot load the sound: too large";
    return nullptr;
  }
  // The chunk is decoded (and copied) at once, so the bytes need not outlive the call.
  return decodeChunk(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), error);
}

AudioClipPtr MixerAudio::decodeChunk(SDL_RWops* rw, std::string& error) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!g_open || Mix_QuerySpec(&freq, &format, &channels) == 0) {
    SDL_RWclose(rw);
    error = "audio is not open";
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) {
    error = std::string("cannot load the sound: ") + Mix_GetError();
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  // The chunk is already in the mixer's format: its byte count gives the length.
  double bytesPerSecond = static_cast<double>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  clip->length = bytesPerSecond > 0 ? static_cast<float>(chunk->alen / bytesPerSecond) : 0.0f;
  auto m = std::make_shared<MixerClip>();
  m->chunk = std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk);
  clip->backend = m;
  return clip;
}

bool MixerAudio::isOpen() { return g_open; }

// Leaves paused_ and suspended_ alone, since they belong to the game thread; the later
// setSuspended(true) pauses again, which does no harm.
void MixerAudio::holdDevice() {
  if (!g_open) return;
  Mix_Pause(-1);
  Mix_PauseMusic();
}

int MixerAudio::channelFor(const AudioSource& s) {
  if (auto it = channels_.find(&s); it != channels_.end()) return it->second;
  int ch;
  if (!freeChannels_.empty()) {
    ch = freeChannels_.back();
    freeChannels_.pop_back();
  } else {
    ch = allocated_++;
    // Passing -1 asks for the mixer's channel count without changing it. Growth goes in steps:
    // with 8 channels in the mixer, the ninth source gets channel 8, allocated_ becomes 9 and the
    // mixer grows to 9 + 8 - 1 = 16.
    if (open_ && allocated_ > Mix_AllocateChannels(-1)) Mix_AllocateChannels(allocated_ + kChannelStep - 1);
  }
  channels_[&s] = ch;
  return ch;
}

int MixerAudio::channelOf(const AudioSource& s) const {
  auto it = channels_.find(&s);
  return it == channels_.end() ? -1 : it->second;
}

bool MixerAudio::started(const AudioSource& s) const {
  auto it = voices_.find(&s);
  return it != voices_.end() && it->second.started && !it->second.stopped;
}

int MixerAudio::volumeOf(const Voice& v) const {
  return v.source ? mixVolume(v.source->volume * groupVolume_[static_cast<int>(v.group)]) : MIX_MAX_VOLUME;
}

void MixerAudio::setGroupVolume(Group group, float volume) {
  groupVolume_[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
  // At once, also while held: a sound held by the parents' corner comes back at its new volume.
  for (auto& [key, v] : voices_) {
    if (!v.source || !v.started || v.stopped || !open_ || !hasSound(v.clip)) continue;
    int vol = volumeOf(v);
    if (vol != v.volume) Mix_Volume(channelOf(*key), v.volume = vol);
  }
}

void MixerAudio::start(Voice& v, int channel) {
  v.started = true;
  v.startedAt = now_;
  const MixerClip* m = mixerClipOf(v.clip);
  if (!open_ || !m) return;  // a clip without sound of its own still keeps its time
  if (v.source && groupOf_) v.group = groupOf_(*v.source);
  v.volume = volumeOf(v);
  Mix_Volume(channel, v.volume);
  const std::string name = v.clip ? v.clip->name : "";
  if (!m->streamed()) {
    if (Mix_PlayChannel(channel, m->chunk.get(), v.loop ? -1 : 0) < 0)
      Log::line("Audio: cannot play " + name + ": " + Mix_GetError());
    return;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  auto stream = ClipStream::open(m->file, m->layout, v.loop, format, channels, freq);
  if (!stream) {
    Log::line("Audio: cannot play " + name + ": cannot read " + m->file);
    return;
  }
  if (!silentChunk_ || Mix_PlayChannel(channel, silentChunk_, -1) < 0) {
    Log::line("Audio: cannot play " + name + ": " + Mix_GetError());
    return;
  }
  auto* held = new std::unique_ptr<ClipStream>(std::move(stream));
  if (Mix_RegisterEffect(channel, streamEffect, streamDone, held) == 0) {
    delete held;
    Mix_HaltChannel(channel);
    Log::line("Audio: cannot play " + name + ": " + Mix_GetError());
    return;
  }
  v.streaming = true;
}

void MixerAudio::play(AudioSource& s, float delay) {
  notePlay(s, now_, delay);
  int ch = channelFor(s);
  if (open_) Mix_HaltChannel(ch);  // from the beginning: whatever this source played is replaced
  Voice v;
  v.source = Ref<AudioSource>(&s);
  v.clip = s.clip;
  v.loop = s.loop;
  v.startsAt = now_ + std::max(0.0f, delay);
  if (!v.clip) v.stopped = true;
  auto& slot = voices_[&s];
  slot = v;
  if (!slot.stopped && delay <= 0 && !held()) start(slot, ch);
}

void MixerAudio::stop(AudioSource& s) {
  auto it = voices_.find(&s);
  if (it == voices_.end()) return;
  // The voice and its channel are kept, so the next play() of this source uses the same channel.
  it->second.stopped = true;
  if (open_) Mix_HaltChannel(channelOf(s));
}

bool MixerAudio::isPlaying(const AudioSource& s) const {
  auto it = voices_.find(&s);
  if (it == voices_.end()) return false;
  const Voice& v = it->second;
  if (v.stopped || !v.clip) return false;
  // Judged by time heard, not by asking the mixer, so a clip without decoded sound ends on time
  // too. A loop plays until it is stopped.
  return v.loop || v.heard < v.clip->length;
}

void MixerAudio::sourceRemoved(AudioSource& s) {
  auto it = channels_.find(&s);
  if (it != channels_.end()) {
    if (open_) Mix_HaltChannel(it->second);
    freeChannels_.push_back(it->second);
    channels_.erase(it);
  }
  // The maps are keyed by address, so an entry left behind could be taken for a new source created
  // at the same place.
  voices_.erase(&s);
}

void MixerAudio::applyHold() {
  if (!open_) return;
  // Ending one hold while the other lasts keeps the sound paused: a game paused before going to
  // the background comes back silent.
  if (held()) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void MixerAudio::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  applyHold();
}

void MixerAudio::setSuspended(bool suspended) {
  if (suspended_ == suspended) return;
  suspended_ = suspended;
  applyHold();
}

void MixerAudio::update(double unscaledTime) {
  double dt = unscaledTime - now_;
  now_ = unscaledTime;
  if (held() || dt <= 0) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const AudioSource* key = it->first;
    if (!v.source) {
      // Gone without word (its world went first): free the channel.
      int ch = channelOf(*key);
      if (ch >= 0) {
        if (open_) Mix_HaltChannel(ch);
        freeChannels_.push_back(ch);
        channels_.erase(key);
      }
      it = voices_.erase(it);
      continue;
    }
    ++it;
    if (v.stopped) continue;
    if (!v.started) {
      if (now_ + 1e-9 >= v.startsAt) start(v, channelOf(*key));
      continue;
    }
    v.heard += now_ - std::max(v.startedAt, now_ - dt);
    if (v.streaming && !v.loop && v.heard >= v.clip->length) {
      // Its silent carrier loops for ever: the play ends when its time is up, as a chunk's would.
      v.streaming = false;
      if (open_) Mix_HaltChannel(channelOf(*key));
    }
    if (open_ && hasSound(v.clip)) {
      int vol = volumeOf(v);
      if (vol != v.volume) Mix_Volume(channelOf(*key), v.volume = vol);
    }
  }
}

}  // namespace eng::sdl
