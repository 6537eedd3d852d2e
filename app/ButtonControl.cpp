/*
 * Turns a tap into a named action: the click handler sends MethodCallback as a message to the
 * button's own object, where a method registered below or one on a sibling component such as
 * OpenLevel can answer. Level buttons store their choice in the preferences and go through the
 * "Loading" scene, while replay and menu buttons load their scene directly.
 */
#include "app/ButtonControl.h"

#include "ads/MyAdsManager.h"
#include "audio/Sound.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

void ButtonControl::onPointerUpAsButton() {
  if (world().find("Privacy")) return;
  // The quit dialog sets the time scale to 0, so these buttons stay silent behind it; the dialog's
  // own buttons use PressButtonInDialogQuit, which has no such test.
  if (world().timeScale() == 0) return;
  if (auto* bg = world().find("BG"))
    if (auto* sound = bg->get<Sound>()) sound->PlayAudioClick();
  // A button whose action nobody answers is an authoring error: the engine logs it.
  gameObject().sendMessage(MethodCallback, {}, true);
}

void ButtonControl::onPointerExit() { gameObject().setLocalScale({1, 1, 1}); }

// launch(3, true) sets "UnlockLevel3" to 1 and "Scene" to 3, and the loading scene then opens
// "Play3". Without a preference store nothing is written and Loading falls back to scene 0,
// "Play0".
void ButtonControl::launch(int level, bool unlocks) {
  if (auto* prefs = world().service<eng::PrefStore>()) {
    if (unlocks) prefs->setInt("UnlockLevel" + std::to_string(level), 1);
    prefs->setInt("Scene", level);
  }
  world().loadScene("Loading");
}

void ButtonControl::PlayGame1() { launch(1, true); }
void ButtonControl::PlayGame2() { launch(2, true); }
void ButtonControl::PlayGame3() { launch(3, true); }
// Level 4 has no unlock key of its own.
void ButtonControl::PlayGame4() { launch(4, false); }
void ButtonControl::PlayGame5() { launch(5, true); }
void ButtonControl::PlayGame6() { launch(6, true); }
void ButtonControl::PlayGame7() { launch(7, true); }

// Replays bypass the loading scene, so "Scene" keeps its value and no interstitial gets its chance
// there.
void ButtonControl::ReplayGame3() { world().loadScene("Play3"); }
void ButtonControl::ReplayGame4() { world().loadScene("Play4"); }
void ButtonControl::Home() { world().loadScene("Home"); }
void ButtonControl::Play() { world().loadScene("Intro"); }
void ButtonControl::MoreGame() { MyAdsManager::ShowMoreGame(); }

void ButtonControl::QuitGame() {
  world().setTimeScale(1);
  if (auto* device = world().service<eng::Device>()) device->quit();
}

void ButtonControl::CloseDialogExit() {
  if (!DialogExit) return;
  world().setTimeScale(1);
  DialogExit->setActive(false);
}

// A valid target for authored buttons that only need the click.
void ButtonControl::HideBanner() {}

ENG_COMPONENT(ButtonControl) {
  // MethodCallback is matched against these strings, so renaming one breaks the buttons authored
  // with it.
  b.field("MethodCallback", &ButtonControl::MethodCallback)
      .field("DialogExit", &ButtonControl::DialogExit)
      .method("PlayGame1", &ButtonControl::PlayGame1)
      .method("PlayGame2", &ButtonControl::PlayGame2)
      .method("PlayGame3", &ButtonControl::PlayGame3)
      .method("PlayGame4", &ButtonControl::PlayGame4)
      .method("PlayGame5", &ButtonControl::PlayGame5)
      .method("PlayGame6", &ButtonControl::PlayGame6)
      .method("PlayGame7", &ButtonControl::PlayGame7)
      .method("ReplayGame3", &ButtonControl::ReplayGame3)
      .method("ReplayGame4", &ButtonControl::ReplayGame4)
      .method("Home", &ButtonControl::Home)
      .method("Play", &ButtonControl::Play)
      .method("MoreGame", &ButtonControl::MoreGame)
      .method("QuitGame", &ButtonControl::QuitGame)
      .method("CloseDialogExit", &ButtonControl::CloseDialogExit)
      .method("HideBanner", &ButtonControl::HideBanner);
}
