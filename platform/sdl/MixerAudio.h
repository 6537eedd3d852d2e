// Sound output on SDL_mixer: one mixer channel per audio source, delayed plays, the global pause.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/World.h"

struct SDL_RWops;
struct Mix_Chunk;

namespace eng::sdl {

/// Sources play on channels of their own, allocated as sources first play. Playing and delays keep
/// time on the world's unscaled time (update()), as SilentAudio does, so a headless run gives
/// the same answers on any machine; the mixer makes the sound. While paused (the game's pause or the
/// app in the background) every source holds where it is, and a play started, or a delayed play
/// coming due, waits for the pause to end.
class MixerAudio : public AudioBackend {
 public:
  /// Opens the mixer on SDL's current audio driver (the `dummy` driver works). See ok().
  MixerAudio();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool ok() const { return open_; }
  const std::string& error() const { return error_; }

  /// A clip from a WAV or OGG file (through SDL's streams, read as it decodes), with its length in
  /// seconds; the decoded sound goes to its `backend`. Needs an open mixer (its output format is the clip's).
  /// A PCM WAV of 10 s or more is not decoded: each play reads it from the file as it plays.
  static AudioClipPtr loadClip(const std::string& file, std::string& error);
  /// Whether the clip plays from its file rather than from memory.
  static bool streamed(const AudioClip& clip);
  /// loadClip() of a file's bytes (read through the asset store's reader).
  static AudioClipPtr decodeClip(const std::string& bytes, std::string& error);
  /// Whether some MixerAudio has the mixer open.
  static bool isOpen();
  /// Pauses every channel at once, from any thread (the system's app-to-background warning). The
  /// backend's own state follows when the game thread calls setSuspended().
  static void holdDevice();

  void play(AudioSource& s, float delay) override;
  void stop(AudioSource& s) override;
  bool isPlaying(const AudioSource& s) const override;
  void setPaused(bool paused) override;
  void sourceRemoved(AudioSource& s) override;
  void update(double unscaledTime) override;

  /// The app went to the background (or came back): holds every sound, apart from the game's pause.
  void setSuspended(bool suspended);

  /// Volumes of the mixer's own, on top of each source's (the parents' corner turns the music, the
  /// sound effects or the voice off here; the game's own sound rules never see them).
  enum class Group { Effects, Music, Voice };
  /// Which group a source plays in; unset, every source is an effect.
  void setGroupOf(std::function<Group(const AudioSource&)> groupOf) { groupOf_ = std::move(groupOf); }
  void setGroupVolume(Group group, float volume);
  float groupVolume(Group group) const { return groupVolume_[static_cast<int>(group)]; }
  bool held() const { return paused_ || suspended_; }

  /// The source's mixer channel (-1 before its first play), for asking SDL_mixer directly.
  int channelOf(const AudioSource& s) const;
  /// Started on its channel (false while it waits for its delay or for the pause to end).
  bool started(const AudioSource& s) const;
  int channelsAllocated() const { return allocated_; }

 private:
  /// Decodes a stream and closes it.
  static AudioClipPtr decodeChunk(SDL_RWops* rw, std::string& error);
  struct Voice {
    Ref<AudioSource> source;
    AudioClipPtr clip;  // kept while it plays, whatever the source's field does
    bool loop = false;
    double startsAt = 0;   // unscaled time the delay ends
    double startedAt = 0;  // unscaled time it went to the mixer
    double heard = 0;      // seconds played, pauses excluded
    bool started = false;
    bool stopped = false;
    int volume = -1;               // what the channel was last given
    Group group = Group::Effects;  // asked once, when it starts
    bool streaming = false;        // its channel carries a stream from the clip's file
  };
  int channelFor(const AudioSource& s);
  int volumeOf(const Voice& v) const;
  void start(Voice& v, int channel);
  void applyHold();

  bool open_ = false;
  std::string error_;
  std::map<const AudioSource*, Voice> voices_;
  std::map<const AudioSource*, int> channels_;
  std::vector<int> freeChannels_;
  int allocated_ = 0;
  double now_ = 0;
  bool paused_ = false;
  bool suspended_ = false;
  std::function<Group(const AudioSource&)> groupOf_;
  std::vector<uint8_t> silentLoop_;
  Mix_Chunk* silentChunk_ = nullptr;
  float groupVolume_[3] = {1, 1, 1};
};

}  // namespace eng::sdl
