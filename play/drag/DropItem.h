// A draggable item: picked up by a press inside its collider, follows the finger, glides home on
// release. The activity on the same object decides what a drop is and ends the drag with StopMove.
#pragma once
#include <vector>

#include "platform/core/World.h"

class DropItem : public eng::Component {
 public:
  enum class TypeAction { Drop = 0 };

  TypeAction typeAction = TypeAction::Drop;
  int StateAniDefault = 0;
  eng::Ref<eng::GameObject> Help1;
  eng::Ref<eng::GameObject> Help2;
  bool SetStateAnimationWhenDrap = false;
  int StateAnimationWhenDrap = 0;
  eng::Vec3 positionDefaultToUse;
  bool ChangeSpriteOnMouseDown = false;
  eng::SpritePtr Sprite_Down;
  eng::Vec2 BoxSize_Down;
  int layerDrap = 0;
  std::vector<eng::Ref<eng::GameObject>> OJChild;
  eng::Ref<eng::GameObject> Shadow;

  /// Seconds of the glide home.
  static constexpr float kReturnSeconds = 1.0f;

  void onCreate() override;
  void onUpdate() override;
  void onPointerDown() override;
  void onPointerUp() override;

  /// Ends a drag where the item is; the collider stays off until someone enables it.
  void StopMove();
  void SetPosDefault(bool activeCollider);
  void SetPosDefaultNotMove(bool activeCollider);
  void RemoveHelp();
  void RestorePosition();
  void FinishBack();

  bool isMoving() const { return moving; }

 private:
  void pickUp();
  void restoreSprite();
  void restoreSortingOrders();
  void restoreHome(bool activeCollider);
  void glideHome();

  // What a pick-up added to a child's order, so a restore takes back exactly that and never more.
  struct Raised {
    eng::Ref<eng::Renderer> renderer;
    int by;
  };

  int layerDefault = 0;
  eng::Ref<eng::Animator> animator;
  eng::SpritePtr Sprite_Up;
  eng::Vec2 BoxSize_Up;
  bool moving = false;
  std::vector<Raised> raised;
};
