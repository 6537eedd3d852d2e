// Assets from folders on disk: scene files, pictures, sounds and templates, each loaded once.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace eng {

/// Opens a file and, when `bytes` is given, reads all of it into it; false when the file is missing or
/// cannot be read. With `bytes` null it only says whether the file opens.
using FileReader = std::function<bool(const std::string& file, std::string* bytes)>;

/// The FileReader of the plain file system (std::ifstream).
bool readPlainFile(const std::string& file, std::string* bytes);

class FileAssetStore : public AssetStore {
 public:
  /// Folders searched in order for every asset path ("art/puppy.svg", "sounds/click.wav").
  explicit FileAssetStore(std::vector<std::string> roots);
  FileAssetStore(const FileAssetStore&) = delete;  // the default sound decoder reads through this store
  FileAssetStore& operator=(const FileAssetStore&) = delete;

  /// Picture decoding, provided by the device layer (SVG is rasterised at `pixelsPerUnit`).
  std::function<TexturePtr(const std::string& file, float pixelsPerUnit, std::string& err)> decodePicture;
  /// Pictures the build rasterised ahead (packedPath()), provided by the device layer. checkPacked
  /// takes a packed file's bytes only when they were made from these source bytes at `pixelsPerUnit`,
  /// giving the size; else it gives the reason, and the store rasterises the source instead.
  /// unpackPixels reads the pixels of a packed file of that size, or says why not.
  std::function<std::string(const std::string& packed, const std::string& source, float pixelsPerUnit, int& width,
                            int& height)>
      checkPacked;
  std::function<std::string(const std::string& packed, int width, int height, std::vector<Rgba8>& pixels)>
      unpackPixels;
  /// What a scene's sound path plays, asked at every sound load: the runtime turns a spoken line into
  /// the clip of the player's language or into its tone here. Unset: the path itself.
  std::function<std::string(const std::string& path)> soundPath;
  /// Sound loading; by default only the length of a WAV file is read (enough for headless runs).
  std::function<AudioClipPtr(const std::string& file, std::string& err)> decodeAudio;
  /// Every file the store finds or reads goes through here (the runtime sets SDL's file streams, which
  /// read the APK's assets on Android); decoders read their file's bytes with read().
  FileReader reader = readPlainFile;
  /// With no renderer to take pictures over (headless runs), a decoded picture's pixels go at once and
  /// are read again from its file only when something asks for them (as a packed picture's always are).
  bool pixelsOnDemand = false;
  /// The player's languages for text(), most preferred first (ISO 639-1 codes); English is always
  /// tried last, so a language without a translation still reads.
  std::vector<std::string> languages{"en"};

  bool readBytes(const std::string& file, std::string& out) override;

  std::string sceneFile(const std::string& sceneName) override;
  TexturePtr texture(const std::string& path, std::string& error) override;
  SpritePtr sprite(const std::string& path, std::string& error) override;
  AudioClipPtr audio(const std::string& path, std::string& error) override;
  TemplatePtr templ(const std::string& path, std::string& error) override;
  TextAssetPtr text(const std::string& path, std::string& error) override;

  /// Drops every picture, sprite, sound, template and text that nothing outside the store holds any more
  /// (the runtime calls it once a new scene is in); returns how many went. What a persistent object
  /// or a playing sound still holds stays, so the next scene that asks gets the same one.
  size_t releaseUnused();
  /// The asset path of an SVG's packed picture ("art/puppy.svg": "packed/art/puppy.svg.pix").
  static std::string packedPath(const std::string& svgPath);

  /// The file an asset path names, or "" when it is unsafe or missing.
  std::string resolve(const std::string& path) const;
  const std::vector<std::string>& roots() const { return roots_; }

 private:
  TexturePtr packedTexture(const std::string& path, const std::string& file);
  /// The source file decoded again, into `pixels`; false when it cannot be.
  bool decodeAgain(const std::string& file, std::vector<Rgba8>& pixels);

  std::vector<std::string> roots_;
  // Pictures read their file again through this store only while it lives.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::map<std::string, TexturePtr> textures_;
  std::map<std::string, SpritePtr> sprites_;
  std::map<std::string, AudioClipPtr> clips_;
  std::map<std::string, TemplatePtr> templates_;
  std::map<std::string, TextAssetPtr> texts_;
};

/// The length in seconds of a PCM WAV file, or a negative value when it is not one.
double wavLength(const std::string& file);
/// wavLength() of a WAV file's bytes.
double wavLengthOf(const std::string& bytes);

/// Reads a whole file; false when it cannot be read.
bool readFile(const std::string& file, std::string& out);

}  // namespace eng
