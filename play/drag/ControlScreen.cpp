#include "play/drag/ControlScreen.h"

#include "platform/core/Random.h"

void ControlScreen::onStart() { FindItem(); }

void ControlScreen::FindItem() {
  // No list of its own: what is left is exactly what still carries the tag.
  std::vector<eng::GameObject*> left = world().findAllWithTag("Item");
  if (left.empty()) {
    if (playObject) playObject->Active();
    world().destroy(TableSelect.get());
    return;
  }
  eng::GameObject* picked = left[eng::Random::range(0, static_cast<int>(left.size()))];
  // The last match wins; an item not on the list stands in for the first entry.
  size_t i = 0;
  for (size_t k = 0; k < ItemsDrop.size(); ++k)
    if (ItemsDrop[k].get() == picked) i = k;
  eng::GameObject* item = i < ItemsDrop.size() ? ItemsDrop[i].get() : nullptr;
  if (item)
    if (auto* collider = item->get<eng::Collider2D>()) collider->setEnabled(true);
  if (i < ItemsInTable.size() && ItemsInTable[i]) ItemsInTable[i]->setActive(true);
  if (Help) {
    Help->setActive(true);
    if (item) Help->setWorldPosition(item->worldPosition() + kHelpOffset);
  }
}

ENG_COMPONENT(ControlScreen) {
  b.field("ItemsDrop", &ControlScreen::ItemsDrop)
      .field("ItemsInTable", &ControlScreen::ItemsInTable)
      .field("Help", &ControlScreen::Help)
      .field("playObject", &ControlScreen::playObject)
      .field("TableSelect", &ControlScreen::TableSelect)
      .method("FindItem", &ControlScreen::FindItem);
}
