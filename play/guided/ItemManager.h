// A piece with variants: shows one sprite of `imgs` and remembers the choice in the preference store
// under the object's own name, so the piece looks the same the next time its scene loads.
#pragma once
#include <vector>

#include "platform/core/World.h"

class TestConnect;

class ItemManager : public eng::Component {
 public:
  /// The variants; an unset entry shows no sprite.
  std::vector<eng::SpritePtr> imgs;
  /// Spawned at the piece on every change.
  eng::TemplatePtr eff;
  /// The stored choice is not restored on creation.
  bool RemoveLoad = false;
  /// A dependent piece that changes along with this one.
  eng::Ref<ItemManager> itemChild;
  /// The activity's last choice: its first AutoChange brings up the end menus when online.
  bool isEnd = false;
  eng::Ref<eng::GameObject> menu1;
  eng::Ref<eng::GameObject> menu2;
  /// The current variant; the authored value is the start value.
  int index = 0;

  ItemManager();
  void onCreate() override;

  void ChangeItem(int size);
  void AutoChange();
  eng::SpritePtr GetSprite() const;

 private:
  bool hasVariant(int n) const { return n >= 0 && n < static_cast<int>(imgs.size()); }
  /// Shows variant `index` on the piece: activation, sprite, stored choice, effect.
  void applyIndex();
  void playFinishSound();
  void showEndMenus();
  void refuse(int n);

  eng::Ref<eng::SpriteRenderer> render;
  bool showEndOnce = false;
  eng::Ref<TestConnect> Connect;
};
