// The rub step: while the child holds the tool, it drives a brush over a picture and completes
// once the picture is painted in (Draw) or wiped away (Clear).
#pragma once
#include "platform/core/Object.h"
#include "platform/core/BuiltinComponents.h"
#include "play/paint/Paint.h"
#include "play/steps/ActiveToPlay.h"

class ClearAction1 : public eng::Component {
 public:
  enum class PaintType { Draw = 0, Clear = 1 };

  eng::Ref<Paint> MyPaint;
  /// The brush tip on the tool; unset, the brush follows the pointer.
  eng::Ref<eng::GameObject> PositionBegin;
  eng::Ref<ActiveToPlay> Next;
  /// Effect spawned at the tool on completion; may be unset.
  eng::TemplatePtr Particles;
  int RectPaint_Width = 0;
  int RectPaint_Height = 0;
  PaintType myType = PaintType::Draw;
  /// Draw only: the finished picture handed to the brush.
  eng::TexturePtr TargetTexture;
  /// Clear only: completion sends `CurrentGR` away and shows `NextGr` instead of activating `Next`.
  bool FinishGr = false;
  eng::Ref<eng::GameObject> effWater;
  /// The group that leaves; it carries a TweenManager.
  eng::Ref<eng::GameObject> CurrentGR;
  eng::Ref<eng::GameObject> NextGr;
  eng::AudioClipPtr audioeff;
  bool IsLoopSound = false;

  void onPointerDown() override;
  void onPointerUp() override;
  void onUpdate() override;

  void PlayAudioEff();
  /// Ends a Clear activity; a timed call 1.1 s after its completion.
  void CheckFinishMyGr();

  /// A stroke is in progress and the completion test runs.
  bool checking() const { return check; }

 private:
  void finishTool();

  bool check = false;
};
