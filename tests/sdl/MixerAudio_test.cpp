// Audio sources on SDL_mixer with the dummy driver: channels, delays, the global pause, plays told to a listener.
#include "platform/sdl/MixerAudio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>

#include "platform/sdl/Session.h"
#include "support/Harness.h"

// Every allocation of this test program is counted, so that a test can see that something keeps nothing.
namespace {
// Atomic because SDL's audio thread runs beside the test. Relaxed order is enough: the number is
// only compared with an earlier reading of itself and guards no other data. It grows for the whole
// program, so only a difference between two readings means anything.
std::atomic<long> gAllocations{0};
}  // namespace
// Replacing the global operator counts new from the engine and the standard library too, and the
// default new[] ends up here as well. SDL's own C code calls malloc directly and isn't counted.
// malloc(0) may return null, which would look like exhausted memory, so a request for 0 bytes asks
// for 1.
void* operator new(size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Counted like the throwing form, but a failure comes back as null. Both take their memory from
// malloc, so the deletes below may pass any of it to free.
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
// Not inlined: where GCC inlines free() into a delete of a new, it takes the pair for a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
// Called by the language only when a constructor throws inside a nothrow new.
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace eng;
using eng::sdl::MixerAudio;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/music_loop.wav", "loop": true, "volume": 0.5}]},
  {"name": "Praise", "components": [{"type": "AudioSource", "clip": "sounds/praise1.wav"}]},
  {"name": "Success", "components": [{"type": "AudioSource", "clip": "sounds/success.wav"}]},
  {"name": "Splash", "components": [{"type": "AudioSource", "clip": "sounds/splash_intro.wav"}]}
]})";

// Runs a real mixer under a simulated world: h steps game time by a sixtieth of a second, while
// mixer and the Mix_ calls show what SDL_mixer's channels do.
class MixerAudioTest : public ::testing::Test {
 protected:
  // The decoder and the backend have to be in place before loadJson, which creates the sources and
  // their clips. A failed ASSERT here makes gtest skip the test body.
  void SetUp() override {
    ASSERT_TRUE(mixer.ok()) << mixer.error();
    h.assets.decodeAudio = &MixerAudio::loadClip;
    h.world.setAudio(&mixer);
    h.loadJson(kScene);
  }
  AudioSource& src(const std::string& n) { return *h.find(n)->get<AudioSource>(); }
  int channel(const std::string& n) { return mixer.channelOf(src(n)); }
  // The check for a negative channel matters: SDL_mixer takes -1 as all channels, so
  // Mix_Playing(-1) would count every other sound. A paused channel still reports as playing,
  // hence the third condition.
  bool mixing(const std::string& n) { return channel(n) >= 0 && Mix_Playing(channel(n)) && !Mix_Paused(channel(n)); }
  // Counts the steps until the source's sound ends, 60 to a second. max keeps a loop or a held
  // sound from hanging the test; 2000 steps are about 33 s.
  int framesUntilQuiet(const std::string& n, int max = 2000) {
    int f = 0;
    while (src(n).isPlaying() && f < max) {
      h.step();
      ++f;
    }
    return f;
  }

  // The order of these members matters. Each is built after what it needs (audio device, mixer,
  // listener, world) and destroyed in reverse, so the world's sources go while the mixer and the
  // session still exist.
  sdl::Session session{{.headless = true, .video = false, .audio = true}};
  MixerAudio mixer;
  test::PlayLog heard{mixer};
  test::Harness h;
};

TEST_F(MixerAudioTest, ClipsLoadWithTheirLengthAndBadFilesAreErrors) {
  const AudioClip& c = *src("Praise").clip;
  EXPECT_NEAR(c.length, 0.7, 0.005);
  EXPECT_NE(c.backend, nullptr);
  EXPECT_NEAR(src("Music").clip->length, 8.0, 0.005);

  std::string err;
  EXPECT_EQ(MixerAudio::loadClip("/nonexistent/x.wav", err), nullptr);
  EXPECT_NE(err.find("cannot load the sound"), std::string::npos) << err;
  err.clear();
  // A file that exists but holds no sound, here this source file. err was cleared first, so the
  // next check can't pass on the earlier message.
  EXPECT_EQ(MixerAudio::loadClip(std::string(GAME_TEST_DIR) + "/sdl/MixerAudio_test.cpp", err), nullptr);
  EXPECT_FALSE(err.empty());
}

TEST_F(MixerAudioTest, ALongClipPlaysFromItsFileAndItsChannelStopsWhenItsTimeIsUp) {
  std::string err;
  AudioClipPtr lullaby = h.assets.audio("sounds/lullaby.wav", err);
  ASSERT_NE(lullaby, nullptr) << err;
  EXPECT_TRUE(MixerAudio::streamed(*lullaby));
  EXPECT_NEAR(lullaby->length, 35, 0.5);
  EXPECT_FALSE(MixerAudio::streamed(*src("Music").clip));  // 8 s: decoded once, looped from memory
  h.world.createObject("Story")->add<AudioSource>()->clip = lullaby;
  src("Story").play();
  EXPECT_TRUE(mixing("Story"));
  h.world.setAudioPaused(true);
  h.run(5);  // held, as every sound is
  EXPECT_TRUE(channel("Story") >= 0 && Mix_Paused(channel("Story")));
  h.world.setAudioPaused(false);
  // The 5 s of pause must not count: 34.5 s of the 35 are played here. Had the clock run on, 39.5
  // s would have passed and the next check would fail.
  h.run(lullaby->length - 0.5f);
  EXPECT_TRUE(mixing("Story"));
  h.run(1);
  EXPECT_FALSE(src("Story").isPlaying());
  EXPECT_FALSE(Mix_Playing(channel("Story")));  // its looping carrier is halted with it
}

TEST_F(MixerAudioTest, EachSourcePlaysOnItsOwnChannelAndEveryPlayIsTold) {
  h.step();
  src("Praise").play();
  src("Music").play();
  EXPECT_GE(channel("Praise"), 0);
  EXPECT_GE(channel("Music"), 0);
  EXPECT_NE(channel("Praise"), channel("Music"));
  EXPECT_TRUE(mixing("Praise"));
  EXPECT_TRUE(mixing("Music"));
  // A volume of -1 asks without changing anything. The scene's 0.5 of SDL_mixer's 128 gives 64.
  EXPECT_EQ(Mix_Volume(channel("Music"), -1), MIX_MAX_VOLUME / 2);

  ASSERT_EQ(heard.plays().size(), 2u);
  EXPECT_EQ(heard.plays()[0].object, "Praise");
  EXPECT_EQ(heard.plays()[0].clip, "praise1");
  EXPECT_FALSE(heard.plays()[0].loop);
  EXPECT_EQ(heard.plays()[1].clip, "music_loop");
  EXPECT_TRUE(heard.plays()[1].loop);
  EXPECT_NEAR(heard.plays()[1].unscaledTime, 1.0 / 60, 1e-6);
}

TEST_F(MixerAudioTest, PlaysKeepNothingWhenNoOneListens) {
  // As the game runs: nothing listens, so a long session's sounds cost no memory on either backend.
  eng::sdl::MixerAudio* backends[] = {&mixer, nullptr};
  // A null backend leaves the world with its silent audio, which has to keep as little as the
  // mixer does.
  for (eng::sdl::MixerAudio* backend : backends) {
    h.world.setAudio(backend);
    h.world.audio().setPlayListener(nullptr);
    src("Praise").play();  // the source's first play makes its voice and channel
    h.step();
    // Looked up before the first reading, so that finding the object by name isn't part of what is
    // measured.
    AudioSource& praise = src("Praise");
    const long before = gAllocations.load();
    for (int i = 0; i < 1000; ++i) praise.play();
    EXPECT_EQ(gAllocations.load() - before, 0) << (backend ? "mixer" : "silent audio");
  }
}

TEST_F(MixerAudioTest, IsPlayingLastsTheClipAndALoopUntilStopped) {
  src("Praise").play();
  src("Music").play();
  int frames = framesUntilQuiet("Praise");
  EXPECT_NEAR(frames, 0.7 * 60, 1.5);
  h.run(10);  // past the loop's 8 s
  EXPECT_TRUE(src("Music").isPlaying());
  EXPECT_TRUE(mixing("Music"));
  src("Music").stop();
  EXPECT_FALSE(src("Music").isPlaying());
  EXPECT_FALSE(Mix_Playing(channel("Music")));
}

TEST_F(MixerAudioTest, PlayingAgainStartsFromTheBeginning) {
  src("Praise").play();
  h.run(0.5f);
  src("Praise").play();
  // A full 42 frames again. Had the second play gone on from 0.5 s, only about 12 would be left.
  EXPECT_NEAR(framesUntilQuiet("Praise"), 0.7 * 60, 1.5);
}

TEST_F(MixerAudioTest, ADelayedPlayCountsAsPlayingAndStartsWhenItsDelayEnds) {
  src("Success").playDelayed(0.5f);
  EXPECT_TRUE(src("Success").isPlaying());
  EXPECT_FALSE(mixer.started(src("Success")));
  EXPECT_FALSE(mixing("Success"));
  // The listener hears of the play when it is asked for, with its delay, not when the sound
  // starts.
  ASSERT_EQ(heard.plays().size(), 1u);
  EXPECT_FLOAT_EQ(heard.plays()[0].delay, 0.5f);
  h.run(0.45f);
  EXPECT_FALSE(mixer.started(src("Success")));
  h.run(0.1f);
  EXPECT_TRUE(mixer.started(src("Success")));
  EXPECT_TRUE(mixing("Success"));
  // 2 s of sound after the delay.
  int more = framesUntilQuiet("Success");
  // The two runs above took 0.55 s, 33 frames, so about 117 more make up the 150 of delay and clip
  // together.
  EXPECT_NEAR(0.55 * 60 + more, 2.5 * 60, 2);
}

TEST_F(MixerAudioTest, ThePauseHoldsEverySourceAndPlaysStartedOrComingDueDuringItWait) {
  src("Success").play();  // 2 s
  h.run(0.5f);
  h.world.setAudioPaused(true);
  EXPECT_TRUE(Mix_Paused(channel("Success")));
  src("Praise").play();             // started during the pause
  src("Splash").playDelayed(0.2f);  // comes due during the pause
  h.run(3);
  EXPECT_TRUE(src("Success").isPlaying());  // held where it was
  EXPECT_TRUE(src("Praise").isPlaying());
  EXPECT_TRUE(src("Splash").isPlaying());
  EXPECT_FALSE(mixer.started(src("Praise")));
  EXPECT_FALSE(mixer.started(src("Splash")));
  EXPECT_FALSE(mixing("Praise"));
  EXPECT_FALSE(mixing("Splash"));

  h.world.setAudioPaused(false);
  // One step is enough for Splash too: its 0.2 s delay ran out during the pause, and only the
  // start was held back.
  h.step();
  EXPECT_TRUE(mixing("Success"));
  EXPECT_TRUE(mixing("Praise"));
  EXPECT_TRUE(mixing("Splash"));
  // The held sound has its remaining 1.5 s, the one that waited all its 0.7 s.
  int praise = 0, success = 0;
  // Both ends are found in one pass, as frames since the pause ended: about 42 for Praise and 90
  // for Success. praise keeps the first quiet frame only; the limit of 600 ends the loop if
  // Success never stops.
  for (int f = 1; f < 600 && src("Success").isPlaying(); ++f) {
    h.step();
    if (!praise && !src("Praise").isPlaying()) praise = f;
    if (!src("Success").isPlaying()) success = f;
  }
  EXPECT_NEAR(praise, 0.7 * 60, 2);
  EXPECT_NEAR(success, 1.5 * 60, 2);
}

// Lifting the pause resumes what was held, and a source stopped meanwhile must not come back with
// it.
TEST_F(MixerAudioTest, StopDuringThePauseKeepsItStopped) {
  src("Success").play();
  h.world.setAudioPaused(true);
  src("Success").stop();
  h.world.setAudioPaused(false);
  h.step();
  EXPECT_FALSE(src("Success").isPlaying());
  EXPECT_FALSE(Mix_Playing(channel("Success")));
  src("Success").play();  // the channel halted while paused plays again
  EXPECT_TRUE(mixing("Success"));
}

// Two separate holds: the channel runs only while neither is set, so lifting one must not lift the
// other.
TEST_F(MixerAudioTest, TheBackgroundHoldsSoundApartFromTheGamesPause) {
  src("Music").play();
  mixer.setSuspended(true);
  EXPECT_TRUE(Mix_Paused(channel("Music")));
  mixer.setSuspended(false);
  EXPECT_FALSE(Mix_Paused(channel("Music")));

  h.world.setAudioPaused(true);
  mixer.setSuspended(true);
  mixer.setSuspended(false);  // back from the background, still paused by the game
  EXPECT_TRUE(Mix_Paused(channel("Music")));
  h.world.setAudioPaused(false);
  EXPECT_FALSE(Mix_Paused(channel("Music")));
}

TEST_F(MixerAudioTest, SourcesGetChannelsAsNeededAndARemovedSourceFreesItsChannel) {
  std::vector<AudioSource*> many;
  // Twenty is more than the 8 channels SDL_mixer opens with, so the mixer has to allocate further
  // ones.
  for (int i = 0; i < 20; ++i) {
    GameObject* o = h.world.createObject("Voice" + std::to_string(i));
    auto* s = o->add<AudioSource>();
    s->clip = src("Music").clip;
    s->loop = true;
    s->play();
    many.push_back(s);
  }
  std::set<int> channels;
  for (auto* s : many) {
    channels.insert(mixer.channelOf(*s));
    EXPECT_TRUE(Mix_Playing(mixer.channelOf(*s)));
  }
  EXPECT_EQ(channels.size(), 20u);
  EXPECT_GE(Mix_AllocateChannels(-1), 20);

  // Read before the object is destroyed, since its source can't be asked afterwards. Praise hasn't
  // played yet, so it needs a channel and should take this one without the total growing.
  int freed = mixer.channelOf(*many[3]);
  int allocated = mixer.channelsAllocated();
  h.world.destroy(h.find("Voice3"));
  h.step();
  EXPECT_FALSE(Mix_Playing(freed));
  src("Praise").play();
  EXPECT_EQ(channel("Praise"), freed);
  EXPECT_EQ(mixer.channelsAllocated(), allocated);
}

TEST_F(MixerAudioTest, VolumeChangesReachThePlayingChannel) {
  src("Music").play();
  src("Music").volume = 0.25f;
  h.step();
  // A quarter of 128.
  EXPECT_EQ(Mix_Volume(channel("Music"), -1), 32);
}

// The mixer's group volumes sit on top of each source's, reach playing channels at once (also while
// the sound is held), and leave the sources' own volumes as they are.
TEST_F(MixerAudioTest, GroupVolumesScaleTheirSourcesAtOnce) {
  using Group = MixerAudio::Group;
  // Sorts by object name, so Praise and Success share the Effects group and Music is alone in its
  // own.
  mixer.setGroupOf(
      [](const AudioSource& s) { return s.gameObject().name() == "Music" ? Group::Music : Group::Effects; });
  src("Music").play();
  src("Praise").play();
  h.step();
  mixer.setSuspended(true);
  mixer.setGroupVolume(Group::Music, 0);
  // No step between the change and the check: the group volume must reach the channel inside the
  // call itself.
  EXPECT_EQ(Mix_Volume(channel("Music"), -1), 0);
  EXPECT_EQ(Mix_Volume(channel("Praise"), -1), MIX_MAX_VOLUME);
  mixer.setSuspended(false);
  mixer.setGroupVolume(Group::Effects, 0.5f);
  src("Success").play();
  h.step();
  EXPECT_EQ(Mix_Volume(channel("Praise"), -1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(Mix_Volume(channel("Success"), -1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(Mix_Volume(channel("Music"), -1), 0);
  EXPECT_FLOAT_EQ(src("Music").volume, 0.5f);
  mixer.setGroupVolume(Group::Music, 1);
  // Back to 64, the group's 1 times the source's own 0.5, which shows that muting the group didn't
  // overwrite it.
  EXPECT_EQ(Mix_Volume(channel("Music"), -1), MIX_MAX_VOLUME / 2);
}

TEST_F(MixerAudioTest, AButtonOnTheDemoScenePlaysItsSound) {
  h.load("Demo");
  h.step();
  h.tap({4.3f, 2.3f});  // the sound button of the control layer
  // Fatal, because back() on an empty list is undefined. The last play is checked, so sounds the
  // scene may have started before the tap don't matter.
  ASSERT_FALSE(heard.plays().empty());
  EXPECT_EQ(heard.plays().back().object, "Speaker");
  EXPECT_EQ(heard.plays().back().clip, "tap");
  EXPECT_TRUE(src("Speaker").isPlaying());
}

}  // namespace
