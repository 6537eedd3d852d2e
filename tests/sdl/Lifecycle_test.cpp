// The app going to the background and back: the sound holds, and the runner's state follows.
#include "platform/sdl/Lifecycle.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Session.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// Builds the SDL events that the tests hand to Lifecycle::handle, then checks the background flag,
// the quit flag and whether the music's mixer channel is paused. SDL_Event is a union whose
// members all begin with the type, so filling in the window field leaves the type intact. The rest
// stays zero.
SDL_Event event(Uint32 type, Uint8 windowEvent = 0) {
  SDL_Event e{};
  e.type = type;
  e.window.event = windowEvent;
  return e;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mixer.ok()) << mixer.error();
    // The decoder and the mixer are in place before the scene loads and the music plays, so the
    // clip has something to decode it and a channel to play on.
    h.assets.decodeAudio = &sdl::MixerAudio::loadClip;
    h.world.setAudio(&mixer);
    h.loadJson(R"({"objects": [{"name": "Music", "components": [
      {"type": "AudioSource", "clip": "sounds/music_loop.wav", "loop": true}]}]})");
    music = h.find("Music")->get<AudioSource>();
    music->play();
    life.onChange = [this](bool b) { changes.push_back(b); };
  }
  // Asks SDL_mixer about the real channel, so it shows what is heard and not what the world
  // believes.
  bool held() { return Mix_Paused(mixer.channelOf(*music)) != 0; }

  // Declared first, so SDL is up before the mixer is made and goes down last. The harness and
  // life, which use the mixer, come after it and are destroyed before it.
  sdl::Session session{{.headless = true, .video = true, .audio = true}};
  sdl::MixerAudio mixer;
  test::Harness h;
  sdl::Lifecycle life{nullptr, &mixer};
  AudioSource* music = nullptr;
  std::vector<bool> changes;
};

TEST_F(LifecycleTest, AndroidsBackgroundEventsHoldTheSoundUntilTheAppIsBack) {
  life.handle(event(SDL_APP_WILLENTERBACKGROUND));
  life.handle(event(SDL_APP_DIDENTERBACKGROUND));
  EXPECT_TRUE(life.background());
  EXPECT_TRUE(held());
  h.run(1);  // whatever runs meanwhile does not restart it
  EXPECT_TRUE(held());
  life.handle(event(SDL_APP_WILLENTERFOREGROUND));
  // The first of the two return events is not enough; only the second ends the background.
  EXPECT_TRUE(life.background());
  life.handle(event(SDL_APP_DIDENTERFOREGROUND));
  EXPECT_FALSE(life.background());
  EXPECT_FALSE(held());
  // Four events make two changes: each is reported once, not once per event.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(LifecycleTest, AMinimisedWindowIsTheBackgroundOnTheDesktop) {
  life.handle(event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(life.background());
  EXPECT_TRUE(held());
  life.handle(event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(life.background());
  EXPECT_FALSE(held());
}

TEST_F(LifecycleTest, ComingBackKeepsTheGamesOwnPause) {
  h.world.setAudioPaused(true);
  life.handle(event(SDL_APP_WILLENTERBACKGROUND));
  life.handle(event(SDL_APP_DIDENTERFOREGROUND));
  // There are two separate reasons to hold the sound, the background and the game's own pause, and
  // it resumes only when neither is left.
  EXPECT_TRUE(held());
  h.world.setAudioPaused(false);
  EXPECT_FALSE(held());
}

TEST_F(LifecycleTest, TheWarningHoldsTheSoundTheMomentItIsSent) {
  SDL_Event e = event(SDL_APP_WILLENTERBACKGROUND);
  // SDL_PushEvent returns 1 when the event is queued. life.handle() is not called here, so the
  // hold must come from watching events as they are sent.
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  EXPECT_TRUE(held());  // before the loop has read the event
  // Empties the queue, so the pushed event is not left for a later reader.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(LifecycleTest, ClosingTheWindowOrTheSystemEndingTheAppQuits) {
  EXPECT_FALSE(life.quitRequested());
  life.handle(event(SDL_APP_TERMINATING));
  EXPECT_TRUE(life.quitRequested());
  // A second instance, since the first already wants to quit. It also shows that a quit is handled
  // without any audio.
  sdl::Lifecycle other(nullptr, nullptr);
  other.handle(event(SDL_QUIT));
  EXPECT_TRUE(other.quitRequested());
}

}  // namespace
