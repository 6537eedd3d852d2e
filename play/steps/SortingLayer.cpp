/*
 * Applies two independent options at creation: a drawing order on the object's renderer and a
 * timed removal.
 */
#include "play/steps/SortingLayer.h"

void SortingLayer::onCreate() {
  if (IsSortLayer)
    if (auto* renderer = gameObject().get<eng::Renderer>()) renderer->sortingOrder = layer;
  // The timer finds Kill by name, so it must stay registered below.
  if (IsDestroy) invoke("Kill", timeLife);
}

void SortingLayer::Kill() { world().destroy(&gameObject()); }

ENG_COMPONENT(SortingLayer) {
  b.field("IsSortLayer", &SortingLayer::IsSortLayer)
      .field("IsDestroy", &SortingLayer::IsDestroy)
      .field("layer", &SortingLayer::layer)
      .field("timeLife", &SortingLayer::timeLife)
      .method("Kill", &SortingLayer::Kill);
}
