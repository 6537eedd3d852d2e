// Draws the parents' corner (ParentsCorner) above the game, in screen pixels: a card of labelled
// choices, the second confirmation of starting again, and the texts to read, scrolled and clipped.
#pragma once
#include "platform/sdl/OverlayPainter.h"
#include "platform/sdl/ParentsCorner.h"

namespace eng::sdl {

class ParentsCornerView {
 public:
  /// `painter` must outlive the view.
  explicit ParentsCornerView(OverlayPainter& painter) : p_(painter) {}

  /// Draws the corner; on a text page it also tells the corner how tall the text is, so scrolling
  /// stops at its end. Call after the scene and the ads, before the gate.
  void draw(ParentsCorner& corner, Vec2 screenSize);

 private:
  void drawMain(const ParentsCorner& corner, const ParentsCorner::Layout& l);
  void drawConfirm(const ParentsCorner& corner, const ParentsCorner::Layout& l);
  void drawText(ParentsCorner& corner, const ParentsCorner::Layout& l);
  void button(const ParentsCorner& corner, const ParentsCorner::Layout& l, int control, const std::string& label,
              SDL_Color colour);
  /// Lays the text out from `top`; returns its height.
  float textBody(const CornerText& text, const GateRect& view, float top);

  OverlayPainter& p_;
};

}  // namespace eng::sdl
