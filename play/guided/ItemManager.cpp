/*
 * Swaps a piece between sprites and keeps the choice across loads. ChangeItem picks a variant by
 * number and AutoChange steps to the following one; both check the number first, then let
 * applyIndex show and store it, and pass the call on to itemChild. Creation only restores a stored
 * choice, without storing or spawning an effect.
 */
#include "play/guided/ItemManager.h"

#include "ads/MyAdsManager.h"
#include "app/FullScreen.h"
#include "audio/SoundEffect.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "services/remote/TestConnect.h"

// This initializer wins over the false given at the member's declaration, so a new piece can still
// bring up the end menus once.
ItemManager::ItemManager() : showEndOnce(true) {}

void ItemManager::onCreate() {
  auto* prefs = world().service<eng::PrefStore>();
  int v = prefs ? prefs->getInt(gameObject().name()) : 0;
  // A stored 0 restores nothing: the authored index and sprite stay.
  if (v == 0 || RemoveLoad) return;
  if (!hasVariant(v)) {
    refuse(v);
    return;
  }
  // Leaves before index changes, so index and the sprite on show stay in step when the stored
  // variant is unset.
  if (!imgs[static_cast<size_t>(v)]) return;
  index = v;
  render = gameObject().get<eng::SpriteRenderer>();
  if (render) render->sprite = imgs[static_cast<size_t>(v)];
}

// A number outside the list (a shortened list, a wrong button) leaves the piece exactly as it was.
void ItemManager::refuse(int n) {
  eng::Log::line("ItemManager " + gameObject().path() + ": no variant " + std::to_string(n) + " among " +
                 std::to_string(imgs.size()));
}

// Index must already be valid, as the sprite list is read without a check; both callers test
// hasVariant first.
void ItemManager::applyIndex() {
  // With 3 stored and 1 chosen, activation can run onCreate, which sets index to 3; the copy
  // brings back 1.
  int chosen = index;
  gameObject().setActive(true);
  // A piece shown here for the first time restores its stored choice on creation; this choice wins.
  index = chosen;
  render = gameObject().get<eng::SpriteRenderer>();
  if (render) render->sprite = imgs[static_cast<size_t>(index)];
  if (auto* prefs = world().service<eng::PrefStore>()) prefs->setInt(gameObject().name(), index);
  if (eff) world().spawn(eff, gameObject().worldPosition());
}

void ItemManager::playFinishSound() {
  if (auto* effects = eng::componentOf<SoundEffect>(world().find("BGScreen"))) effects->PlayAudioFinishAction();
}

// Each piece hands the call on even after refusing the number itself, so the itemChild links must
// not form a loop.
void ItemManager::ChangeItem(int size) {
  if (hasVariant(size)) {
    index = size;
    applyIndex();
  } else {
    refuse(size);
  }
  // The child judges the number against its own list.
  if (itemChild) itemChild->ChangeItem(size);
  if (hasVariant(size)) playFinishSound();
}

void ItemManager::showEndMenus() {
  eng::Log::line("aaa");
  if (!showEndOnce) return;
  // Cleared before the test: an offline first time never brings the menus later.
  showEndOnce = false;
  Connect = eng::componentOf<TestConnect>(world().find("LoadAdsApp"));
  if (!Connect || !Connect->Connected) return;
  MyAdsManager::HideBanner();
  if (auto* screen = eng::componentOf<FullScreen>(world().find("Main Camera"))) screen->EnableBanner = false;
  if (menu1) menu1->setActive(true);
  if (menu2) menu2->setActive(true);
}

void ItemManager::AutoChange() {
  if (isEnd) showEndMenus();
  // With four sprites the index runs 0, 1, 2, 3, 0. The cast to int matters for an empty list: the
  // bound becomes -1 instead of wrapping to a huge unsigned value, next is 0, and hasVariant
  // refuses it.
  int next = index < static_cast<int>(imgs.size()) - 1 ? index + 1 : 0;
  bool ok = hasVariant(next);
  if (ok) {
    index = next;
    applyIndex();
  } else {
    refuse(next);
  }
  if (itemChild) itemChild->AutoChange();
  if (ok) playFinishSound();
}

eng::SpritePtr ItemManager::GetSprite() const { return hasVariant(index) ? imgs[static_cast<size_t>(index)] : nullptr; }

ENG_COMPONENT(ItemManager) {
  b.field("imgs", &ItemManager::imgs)
      .field("eff", &ItemManager::eff)
      .field("RemoveLoad", &ItemManager::RemoveLoad)
      .field("itemChild", &ItemManager::itemChild)
      .field("isEnd", &ItemManager::isEnd)
      .field("menu1", &ItemManager::menu1)
      .field("menu2", &ItemManager::menu2)
      .field("index", &ItemManager::index)
      .method("ChangeItem", &ItemManager::ChangeItem)
      .method("AutoChange", &ItemManager::AutoChange);
}
