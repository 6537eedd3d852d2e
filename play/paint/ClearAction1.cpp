/*
 * Runs one painting or wiping step from press to completion. A press loads this step's settings
 * into the shared Paint and sets check; while check is set, each frame compares the coverage from
 * CheckPixel with the limit for the mode. Draw then activates Next at once, whereas Clear waits
 * for the timed CheckFinishMyGr, which picks between Next and a group change. A release puts the
 * brush back to Default and stops the test.
 */
#include "play/paint/ClearAction1.h"

#include "audio/SoundPreference.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "play/drag/DropItem.h"
#include "play/drag/TweenManager.h"

namespace {
// Neither limit asks for perfection: Draw completes at a coverage of 99.5 or more, Clear at 2.0 or
// less.
constexpr float kPaintedAt = 99.5f;
constexpr float kWipedAt = 2.0f;
constexpr float kFinishDelay = 1.1f;
}  // namespace

void ClearAction1::onPointerDown() {
  if (world().timeScale() == 0) return;
  if (auto* bg = world().find("BG")) bg->sendMessage("PlayAudioClick");
  // A disabled step still clicks, and does nothing else.
  if (!enabled()) return;
  if (Paint* p = MyPaint.get()) {
    p->SetTargetBegin(PositionBegin.get());
    p->RectPaint_Width = RectPaint_Width;
    p->RectPaint_Height = RectPaint_Height;
    // The two PaintType enums are separate types, so the mode is translated case by case. Paint
    // also has a Default mode, which this step's own enum lacks.
    if (myType == PaintType::Clear) {
      p->myType = Paint::PaintType::Clear;
    } else {
      p->myType = Paint::PaintType::Draw;
      p->TargetTexture = TargetTexture;
    }
  }
  // Set even when MyPaint is unset; onUpdate then leaves before it reads any coverage.
  check = true;
  PlayAudioEff();
  if (effWater) effWater->setActive(true);
}

void ClearAction1::onPointerUp() {
  // Comes before the enabled test, so a step disabled in mid-stroke still falls silent on release.
  if (auto* s = gameObject().get<eng::AudioSource>()) s->stop();
  if (!enabled()) return;
  if (Paint* p = MyPaint.get()) {
    p->myType = Paint::PaintType::Default;
    eng::Log::line(eng::formatNumber(p->CheckPixel()));
  }
  check = false;
  if (effWater) effWater->setActive(false);
}

void ClearAction1::onUpdate() {
  if (world().timeScale() == 0 || !check) return;
  Paint* p = MyPaint.get();
  if (!p) return;
  const float coverage = p->CheckPixel();
  // The brush keeps its mode after completion: it follows the tip home until the child lets go.
  if (myType == PaintType::Draw && coverage >= kPaintedAt) {
    if (Particles) world().spawn(Particles, gameObject().worldPosition());
    if (auto* screen = world().find("BGScreen")) screen->sendMessage("PlayAudioFinishAction");
    finishTool();
    // The child may still be holding the tool, so without this the next frame would complete the
    // step again.
    check = false;
    if (Next) Next->Active();
  } else if (myType == PaintType::Clear && coverage <= kWipedAt) {
    // Water and rubbing sound end with the wipe itself instead of waiting for the release.
    if (effWater) effWater->setActive(false);
    if (auto* s = gameObject().get<eng::AudioSource>()) s->stop();
    if (auto* screen = world().find("BGScreen")) screen->sendMessage("PlayAudioFinishAction");
    if (Particles) world().spawn(Particles, gameObject().worldPosition());
    finishTool();
    check = false;
    p->ClearAll();
    invoke("CheckFinishMyGr", kFinishDelay);
  }
}

void ClearAction1::finishTool() {
  if (auto* drop = gameObject().get<DropItem>()) {
    drop->StopMove();
    drop->SetPosDefault(false);
  }
}

void ClearAction1::PlayAudioEff() {
  if (!soundIsOn(world())) return;
  if (!audioeff) return;
  if (auto* s = gameObject().get<eng::AudioSource>()) {
    // Clip and loop flag must be in place before play. An unlooped clip ends by itself or at the
    // release, whichever comes first.
    s->clip = audioeff;
    s->loop = IsLoopSound;
    s->play();
  }
}

void ClearAction1::CheckFinishMyGr() {
  // Only Clear gets here through the timer, so FinishGr has no say in how a Draw step ends.
  if (!FinishGr) {
    if (Next) Next->Active();
    return;
  }
  // Authoring errors are named in the log; the next group still comes, so the level goes on.
  if (auto* tm = eng::componentOf<TweenManager>(CurrentGR.get()))
    tm->MoveToNewPosition(true);
  else
    eng::Log::line("ClearAction1 " + gameObject().path() + ": CurrentGR has no TweenManager");
  if (NextGr)
    NextGr->setActive(true);
  else
    eng::Log::line("ClearAction1 " + gameObject().path() + ": NextGr is unset");
}

// The name given to invoke in onUpdate has to match the one registered here, so change both
// together.
ENG_COMPONENT(ClearAction1) {
  b.field("MyPaint", &ClearAction1::MyPaint)
      .field("PositionBegin", &ClearAction1::PositionBegin)
      .field("Next", &ClearAction1::Next)
      .field("Particles", &ClearAction1::Particles)
      .field("RectPaint_Width", &ClearAction1::RectPaint_Width)
      .field("RectPaint_Height", &ClearAction1::RectPaint_Height)
      .field("myType", &ClearAction1::myType)
      .field("TargetTexture", &ClearAction1::TargetTexture)
      .field("FinishGr", &ClearAction1::FinishGr)
      .field("effWater", &ClearAction1::effWater)
      .field("CurrentGR", &ClearAction1::CurrentGR)
      .field("NextGr", &ClearAction1::NextGr)
      .field("audioeff", &ClearAction1::audioeff)
      .field("IsLoopSound", &ClearAction1::IsLoopSound)
      .method("PlayAudioEff", &ClearAction1::PlayAudioEff)
      .method("CheckFinishMyGr", &ClearAction1::CheckFinishMyGr);
}
