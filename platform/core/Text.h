// Text a grown-up reads (terms, privacy): the engine's text part. Core keeps what to write and where;
// the device layer's TextBackend lays it out in the game's font and makes its picture.
#pragma once
#include <memory>
#include <string>

#include "platform/core/BuiltinComponents.h"
#include "platform/core/Texture.h"

namespace eng {

class TextRenderer;

/// Lays text out and draws it into a picture; provided by the device layer as a world service.
class TextBackend {
 public:
  virtual ~TextBackend() = default;
  /// The part's text in white at `pixelsPerUnit` picture pixels per unit of the part's object: as wide
  /// as its wrap width (or its longest line), as tall as its lines. Null when nothing can be drawn.
  virtual TexturePtr render(const TextRenderer& part, float pixelsPerUnit) = 0;
};

/// A block of text drawn in the object's units (before its scale): each line of the text is a
/// paragraph, wrapped at `wrapWidth`, an empty line a gap. The block is a box `wrapWidth` wide and
/// `viewHeight` high centred on the object (either 0: the text's own size); the text starts at the
/// box's top, moved up by `scroll`, and only what lies inside the box is drawn. It does not turn.
class TextRenderer : public Renderer {
 public:
  enum class Alignment { Left = 0, Center = 1, Right = 2 };

  /// What is written; when empty, the text asset's.
  std::string text;
  TextAssetPtr textAsset;
  /// Height of a line of letters (the font's size), in the object's units.
  float fontSize = 0.3f;
  /// Above 0: the first line is a title in bold at this size.
  float titleSize = 0;
  /// Set: a line that ends no sentence (no ".", "!", "?", ":" or closing bracket or quote at its end)
  /// is a heading, in bold at the font's size.
  bool boldHeadings = false;
  Color color{0.17f, 0.2f, 0.33f, 1};
  float wrapWidth = 0;
  Alignment alignment = Alignment::Left;
  float viewHeight = 0;
  /// How far the text has moved up inside its box (a scrolling component drives it); 0 shows the top.
  float scroll = 0;

  /// `text`, or the asset's when it is empty.
  const std::string& shownText() const;
  /// The picture of the text at this scale, made again only when what it shows changed (the drawer
  /// asks every frame). Null without a text backend or when nothing can be drawn.
  TexturePtr picture(float pixelsPerUnit) const;
  /// Height of the whole laid-out text in the object's units, at the scale last drawn, or at the
  /// reference screen's before the first drawing (0 without a backend).
  float contentHeight() const;
  /// How far `scroll` may go so that the end of the text reaches the bottom of the box.
  float maxScroll() const;
  /// Whether `line` of the text (not the title) is drawn as a heading.
  static bool isHeading(const std::string& line);
  /// Pictures made so far (each change of the text, its sizes or the drawing scale makes one).
  int renders() const { return renders_; }

 private:
  struct Shown {
    std::string text;
    float fontSize, titleSize, wrapWidth, pixelsPerUnit;
    Alignment alignment;
    bool boldHeadings;
  };
  mutable Shown shown_{};
  mutable TexturePtr picture_;
  mutable bool made_ = false;
  mutable int renders_ = 0;
};

}  // namespace eng
