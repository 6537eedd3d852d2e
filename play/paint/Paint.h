// The texture brush: paints a finished picture in, or rubs a picture away, and measures how much of
// the picture as authored is visible.
#pragma once
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/core/Texture.h"

namespace eng {
class SpriteRenderer;
}

class Paint : public eng::Component {
 public:
  enum class PaintType { Draw = 0, Clear = 1, Default = 2 };

  /// Make the whole picture transparent before the first frame, so the child paints it in.
  bool ClearAwake = false;
  /// What Draw copies from: the finished picture, same size as the picture, pixel for pixel.
  eng::TexturePtr TargetTexture;
  PaintType myType = PaintType::Default;
  /// Brush rectangle in pixels; an odd size covers one pixel less (2 × (size / 2)).
  int RectPaint_Width = 0;
  int RectPaint_Height = 0;
  /// Counted pixels of the picture as authored (creation adds its count to the authored value).
  int CountPixels = 0;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  /// One Draw pass at the tip's world position, or at the pointer when `tip` is null.
  void PaintTexture(eng::GameObject* tip);
  /// One Clear pass (alpha 0, colour kept), placed as PaintTexture.
  void ClearTexure(eng::GameObject* tip);
  void ClearAll();
  /// Left empty on purpose: authored scenes may call it by name.
  void FillAll();
  /// Percentage of the authored count that is visible now; 0 when nothing was counted.
  float CheckPixel();
  void SetTargetBegin(eng::GameObject* tip);
  void SetTargetTexture(eng::TexturePtr tex);

  /// The brush's own copy of the picture (null when the object shows no sprite). Do not store it
  /// past the scene's life.
  const eng::TexturePtr& pictureTexture() const { return texture; }
  eng::GameObject* targetBegin() const { return TargetBegin.get(); }

  /// A pixel counts when all four channels are above 0.
  static bool counted(eng::Rgba8 p) { return p.r > 0 && p.g > 0 && p.b > 0 && p.a > 0; }

 private:
  void brushPass(eng::GameObject* tip, PaintType mode);
  void show();

  eng::TexturePtr texture;
  eng::Ref<eng::GameObject> TargetBegin;
  eng::SpritePtr sprite_;  // shows `texture` on the own renderer
  // Counted pixels in `texture` right now, kept up to date by every write so that CheckPixel
  // never rescans the picture.
  int64_t visible_ = 0;
};
