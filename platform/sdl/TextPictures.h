// The text parts' pictures, written with SDL_ttf in the game's font (DejaVu Sans, bold for titles):
// words wrapped at the part's width, each line placed by its alignment, white on clear so that the
// drawer colours it. Needs no window, so headless runs and tests measure and draw text too.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {
struct TtfApi;
}

namespace eng::sdl {

class TextPictures : public TextBackend {
 public:
  /// The fonts are found through fontFiles() under these asset folders.
  explicit TextPictures(const std::vector<std::string>& assetRoots);
  ~TextPictures() override;
  TextPictures(const TextPictures&) = delete;
  TextPictures& operator=(const TextPictures&) = delete;

  /// A font file found; without one every picture is null.
  bool ready() const { return !regularFile_.empty(); }
  /// Why there is no picture: no font file, or (after a picture was asked for) no text library or a
  /// font file that does not open.
  const std::string& error() const { return error_; }

  TexturePtr render(const TextRenderer& part, float pixelsPerUnit) override;

  /// The lines `paragraph` breaks into at `widthPx` with this font (0: no wrapping). A word longer
  /// than the width is broken between letters.
  static std::vector<std::string> wrap(const TtfApi& ttf, TTF_Font* font, const std::string& paragraph, int widthPx);

  /// Largest picture side made, in pixels (64 MiB at most); a longer text is cut at the bottom.
  static constexpr int kMaxSide = 4096;

 private:
  void fail(const std::string& why);

  std::string regularFile_, boldFile_;
  std::string error_;
};

}  // namespace eng::sdl
