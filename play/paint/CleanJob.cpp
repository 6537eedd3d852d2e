#include "play/paint/CleanJob.h"

#include "platform/core/Log.h"
#include "play/drag/DropItem.h"
#include "play/drag/TweenManager.h"

void CleanJob::onOverlapStay(eng::Collider2D& other) {
  // A dirt object removed earlier in this frame is still found until the frame ends: it is done with.
  if (!Target || &other != Target.get() || other.pendingRemoval()) return;
  eng::GameObject& dirt = other.gameObject();
  auto* display = dirt.get<eng::SpriteRenderer>();
  if (!display) return;
  eng::Color c = display->color;
  c.a -= kFadePerStep;
  display->color = c;
  if (c.a > kGoneAt) return;

  if (auto* screen = world().find("BGScreen")) screen->sendMessage("PlayAudioFinishAction");
  world().destroy(&dirt);
  auto* drop = eng::componentOf<DropItem>(parent.get());
  if (drop) drop->StopMove();
  if (eff) world().spawn(eff);
  if (drop) drop->SetPosDefault(false);
  invoke("Finish", kFinishDelay);
}

void CleanJob::Finish() {
  // Authoring errors are named in the log; the next group still comes, so the level goes on.
  if (auto* tm = eng::componentOf<TweenManager>(CurrentGR.get()))
    tm->MoveToNewPosition(true);
  else
    eng::Log::line("CleanJob " + gameObject().path() + ": CurrentGR has no TweenManager");
  if (NextGr)
    NextGr->setActive(true);
  else
    eng::Log::line("CleanJob " + gameObject().path() + ": NextGr is unset");
  world().destroy(&gameObject());
}

ENG_COMPONENT(CleanJob) {
  b.field("parent", &CleanJob::parent)
      .field("Target", &CleanJob::Target)
      .field("eff", &CleanJob::eff)
      .field("CurrentGR", &CleanJob::CurrentGR)
      .field("NextGr", &CleanJob::NextGr)
      .method("Finish", &CleanJob::Finish);
}
