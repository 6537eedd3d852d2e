/*
 * Decides what text a part shows, keeps one picture of it and measures that picture. The drawer,
 * contentHeight and maxScroll all end in picture, which asks the world's TextBackend for a new one
 * only when the remembered inputs differ. The cache fields are mutable, so even the const
 * measuring calls can make a picture.
 */
#include "platform/core/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/World.h"

namespace eng {

namespace {
// Screen pixels per world unit on the reference screen: before anything drew the text, its size is
// measured at that scale.
constexpr float kReferencePixelsPerUnit = 100;
}  // namespace

const std::string& TextRenderer::shownText() const {
  if (!text.empty() || !textAsset) return text;
  return textAsset->text;
}

TexturePtr TextRenderer::picture(float pixelsPerUnit) const {
  // Written as a negation so that NaN is turned away along with zero and negative scales.
  if (!attached() || !(pixelsPerUnit > 0)) return nullptr;
  // Asked every frame while the text shows: compared in place, the text copied only when it changed.
  const std::string& text = shownText();
  const bool same = made_ && shown_.text == text && shown_.fontSize == fontSize && shown_.titleSize == titleSize &&
                    shown_.wrapWidth == wrapWidth && shown_.pixelsPerUnit == pixelsPerUnit &&
                    shown_.alignment == alignment && shown_.boldHeadings == boldHeadings;
  if (same) return picture_;
  auto* backend = world().service<TextBackend>();
  if (!backend) return nullptr;
  shown_ = Shown{text, fontSize, titleSize, wrapWidth, pixelsPerUnit, alignment, boldHeadings};
  picture_ = backend->render(*this, pixelsPerUnit);
  // Set even when the backend gave null, so a failed drawing is not tried again until an input
  // changes.
  made_ = true;
  ++renders_;
  return picture_;
}

bool TextRenderer::isHeading(const std::string& line) {
  // Trailing spaces are skipped: "Your data" is a heading, "We keep nothing. " is not, and a blank
  // line never is.
  size_t end = line.find_last_not_of(' ');
  if (end == std::string::npos) return false;
  return std::string_view(".!?:)]\"'").find(line[end]) == std::string_view::npos;
}

float TextRenderer::contentHeight() const {
  if (!attached()) return 0;
  // Reusing the last drawn scale keeps measuring from replacing the drawer's picture. A picture
  // 240 pixels high at 100 pixels per unit gives 2.4.
  float ppu = made_ ? shown_.pixelsPerUnit : kReferencePixelsPerUnit * std::abs(gameObject().worldScale().y);
  TexturePtr p = picture(ppu);
  return p ? p->height() / ppu : 0;
}

float TextRenderer::maxScroll() const {
  if (!(viewHeight > 0)) return 0;
  return std::max(0.0f, contentHeight() - viewHeight);
}

ENG_COMPONENT_BASE(TextRenderer, Renderer) {
  b.field("text", &TextRenderer::text)
      .field("textAsset", &TextRenderer::textAsset)
      .field("fontSize", &TextRenderer::fontSize)
      .field("titleSize", &TextRenderer::titleSize)
      .field("boldHeadings", &TextRenderer::boldHeadings)
      .field("color", &TextRenderer::color)
      .field("wrapWidth", &TextRenderer::wrapWidth)
      .field("alignment", &TextRenderer::alignment)
      .field("viewHeight", &TextRenderer::viewHeight)
      .field("scroll", &TextRenderer::scroll);
}

}  // namespace eng
