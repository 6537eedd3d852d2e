/*
 * Turns asset paths into shared pictures, sprites, sounds, templates and texts, read from a list
 * of root folders. A request looks in its map first; on a miss, resolve() vets the path and finds
 * the file, the bytes are decoded, and the result is kept under its path. Failures return null
 * with a reason in the error string and are not kept, so the next request tries again. Pictures
 * may give up their pixels and fetch them later through callbacks into the store, which first
 * check that it still lives. Entries stay until releaseUnused() finds no other holder.
 */
#include "platform/core/Assets.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

bool readFile(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file yields an empty string and still counts as read: the failed insertion marks ss,
  // which is not tested.
  out = ss.str();
  return !in.bad();
}

bool readPlainFile(const std::string& file, std::string* bytes) {
  if (!bytes) {
    // The error code keeps a failed lookup from throwing, and a folder does not count as a file.
    std::error_code ec;
    return fs::is_regular_file(file, ec);
  }
  return readFile(file, *bytes);
}

bool AssetStore::readBytes(const std::string& file, std::string& out) { return readFile(file, out); }

TextAssetPtr AssetStore::text(const std::string& path, std::string& error) {
  error = "no text \"" + path + "\" here";
  return nullptr;
}

bool FileAssetStore::readBytes(const std::string& file, std::string& out) { return reader && reader(file, &out); }

FileAssetStore::FileAssetStore(std::vector<std::string> roots) : roots_(std::move(roots)) {
  decodeAudio = [this](const std::string& file, std::string& err) -> AudioClipPtr {
    std::string bytes;
    // Goes through readBytes() at call time, so a reader set after construction serves sounds too.
    if (!readBytes(file, bytes)) {
      err = "cannot read the file";
      return nullptr;
    }
    double len = wavLengthOf(bytes);
    if (len < 0) {
      err = "not a PCM WAV file";
      return nullptr;
    }
    auto c = std::make_shared<AudioClip>();
    c->length = static_cast<float>(len);
    return c;
  };
}

std::string FileAssetStore::resolve(const std::string& path) const {
  // Asset paths stay inside the asset folders: relative, no "..".
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return "";
  fs::path p(path);
  // Compares whole path parts: "art/../x.svg" is refused, while "art/a..b.svg" passes.
  for (auto& part : p)
    if (part == "..") return "";
  if (!reader) return "";
  for (auto& r : roots_) {
    // An empty root is the reader's own base (on Android: the APK's assets).
    std::string f = r.empty() ? p.string() : (fs::path(r) / p).string();
    // The first root that has the file wins, so an earlier folder overrides a later one.
    if (reader(f, nullptr)) return f;
  }
  return "";
}

std::string FileAssetStore::sceneFile(const std::string& sceneName) {
  // A scene is named without folders: "menu" becomes "scenes/menu.json", and a name with a slash
  // gives "".
  if (sceneName.find('/') != std::string::npos || sceneName.find("..") != std::string::npos) return "";
  return resolve("scenes/" + sceneName + ".json");
}

TexturePtr FileAssetStore::texture(const std::string& path, std::string& error) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  std::string file = resolve(path);
  if (file.empty()) {
    error = "no asset \"" + path + "\"";
    return nullptr;
  }
  // The packed picture is tried first, so a usable one needs no decodePicture at all.
  TexturePtr t = packedTexture(path, file);
  if (!t) {
    if (!decodePicture) {
      error = "pictures cannot be decoded here";
      return nullptr;
    }
    t = decodePicture(file, 100.0f, error);
    if (!t) {
      if (error.empty()) error = "cannot decode \"" + path + "\"";
      else error = "\"" + path + "\": " + error;
      return nullptr;
    }
    // The renderer keeps its own copy of what it draws; ours can go and be read again when asked for.
    t->setReload([alive = std::weak_ptr<char>(alive_), this, file](std::vector<Rgba8>& pixels) {
      return !alive.expired() && decodeAgain(file, pixels);
    });
    // Must follow setReload(), which is what brings dropped pixels back.
    if (pixelsOnDemand) t->dropPixels();
  }
  t->setName(path);
  textures_[path] = t;
  return t;
}

TexturePtr FileAssetStore::packedTexture(const std::string& path, const std::string& file) {
  // Null here means "use the source file", not failure, so no error is set; texture() goes on to
  // decode.
  if (!checkPacked || !unpackPixels || !path.ends_with(".svg")) return nullptr;
  std::string packedFile = resolve(packedPath(path));
  if (packedFile.empty()) return nullptr;
  // A packed file that does not match is never an error: the SVG is still there to rasterise.
  std::string packed, source, why;
  int w = 0, h = 0;
  // The source is read as well because checkPacked compares the two; an empty reason means they
  // match, and w and h are then set.
  if (!readBytes(packedFile, packed) || !readBytes(file, source)) why = "cannot read it";
  else why = checkPacked(packed, source, 100.0f, w, h);
  if (!why.empty()) {
    Log::line("Pictures: " + packedFile + " not used (" + why + "); rasterising " + path);
    return nullptr;
  }
  // Only the size is read now: the pixels come when something first asks for them (the drawer, in
  // the frame that shows them), and again whenever they were let go.
  return std::make_shared<Texture>(
      w, h, [alive = std::weak_ptr<char>(alive_), this, path, file, packedFile, w, h](std::vector<Rgba8>& pixels) {
        // The texture can outlive the store. alive_ goes with the store, so an expired pointer
        // means `this` must not be touched.
        if (alive.expired()) return false;
        std::string bytes, why;
        if (!readBytes(packedFile, bytes)) why = "cannot read it";
        else why = unpackPixels(bytes, w, h, pixels);
        if (why.empty()) return true;
        Log::line("Pictures: " + packedFile + " not used (" + why + "); rasterising " + path);
        // The packed file may have changed or gone since its size was read; the source is the
        // fallback here too.
        return decodeAgain(file, pixels);
      });
}

bool FileAssetStore::decodeAgain(const std::string& file, std::vector<Rgba8>& pixels) {
  std::string err;
  TexturePtr again = decodePicture ? decodePicture(file, 100.0f, err) : nullptr;
  if (!again) return false;
  // Moved, not copied, as the freshly decoded texture is let go on return.
  pixels = std::move(again->mutableData());
  return true;
}

std::string FileAssetStore::packedPath(const std::string& svgPath) { return "packed/" + svgPath + ".pix"; }

size_t FileAssetStore::releaseUnused() {
  auto drop = [](auto& held) {
    // A count of 1 is the map's own reference, so nobody else holds the asset.
    return std::erase_if(held, [](const auto& entry) { return entry.second.use_count() <= 1; });
  };
  // Sprites first: each holds its picture.
  size_t n = drop(sprites_);
  n += drop(textures_);
  n += drop(clips_);
  n += drop(templates_);
  n += drop(texts_);
  return n;
}

SpritePtr FileAssetStore::sprite(const std::string& path, std::string& error) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  TexturePtr t = texture(path, error);
  if (!t) return nullptr;
  // The sprite covers the whole picture and uses the same 100 as the decoding, so both agree on
  // scale.
  auto s = Sprite::create(t, {0, 0, t->width(), t->height()}, {0.5f, 0.5f}, 100.0f);
  s->name = path;
  sprites_[path] = s;
  return s;
}

AudioClipPtr FileAssetStore::audio(const std::string& asked, std::string& error) {
  // Mapped before the lookup, so clips are kept under the path really played: when the mapping
  // changes, the same request finds another clip.
  const std::string path = soundPath ? soundPath(asked) : asked;
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::string file = resolve(path);
  if (file.empty()) {
    error = "no asset \"" + path + "\"";
    return nullptr;
  }
  AudioClipPtr c = decodeAudio ? decodeAudio(file, error) : nullptr;
  if (!c) {
    error = "\"" + path + "\": " + (error.empty() ? "cannot load" : error);
    return nullptr;
  }
  c->path = file;
  // A name given by the decoder stays; otherwise "sounds/click.wav" is named "click".
  if (c->name.empty()) c->name = fs::path(path).stem().string();
  clips_[path] = c;
  return c;
}

TemplatePtr FileAssetStore::templ(const std::string& path, std::string& error) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  std::string file = resolve(path);
  if (file.empty()) {
    error = "no template \"" + path + "\"";
    return nullptr;
  }
  std::string text;
  if (!readBytes(file, text)) {
    error = "cannot read template \"" + path + "\"";
    return nullptr;
  }
  auto t = std::make_shared<ObjectTemplate>();
  t->file = path;
  try {
    json j = json::parse(text);
    // Checked before indexing, so a file of another shape gives a readable error instead of an
    // empty template.
    if (!j.is_object() || !j.contains("template") || !j["template"].is_object()) {
      error = "\"" + path + "\": a template file holds {\"template\": {object}}";
      return nullptr;
    }
    t->root = std::move(j["template"]);  // copying a json tree recurses over its depth
  } catch (const json::exception& e) {
    error = "\"" + path + "\": malformed JSON: " + e.what();
    return nullptr;
  }
  templates_[path] = t;
  return t;
}

TextAssetPtr FileAssetStore::text(const std::string& path, std::string& error) {
  // Kept under the path without its language, so a held text stays in the language it was found in
  // until it is released.
  if (auto it = texts_.find(path); it != texts_.end()) return it->second;
  // "text/terms.txt" lives in a folder per language: "text/en/terms.txt".
  fs::path p(path);
  std::vector<std::string> tried = languages;
  // With languages {"de"} the order is de, en; a list that already has "en" keeps its own order.
  if (std::find(tried.begin(), tried.end(), "en") == tried.end()) tried.push_back("en");
  for (const auto& language : tried) {
    // A code becomes a folder name, so one with a slash, backslash or dot is skipped.
    if (language.empty() || language.find_first_of("/\\.") != std::string::npos) continue;
    std::string file = resolve((p.parent_path() / language / p.filename()).string());
    if (file.empty()) continue;
    auto t = std::make_shared<TextAsset>();
    if (!readBytes(file, t->text)) {
      // A file that exists but cannot be read ends the search; only a missing one moves on to the
      // next language.
      error = "cannot read text \"" + path + "\" (" + language + ")";
      return nullptr;
    }
    // One way of ending lines whatever the editor used.
    std::erase(t->text, '\r');
    t->path = path;
    t->language = language;
    texts_[path] = t;
    return t;
  }
  error = "no text \"" + path + "\" in any language folder";
  return nullptr;
}

double wavLength(const std::string& file) {
  std::string bytes;
  return readFile(file, bytes) ? wavLengthOf(bytes) : -1;
}

// Walks the chunks after the 12-byte RIFF header until "data", taking the byte rate from "fmt " on
// the way. Samples are never decoded; -1 stands for anything that does not fit.
double wavLengthOf(const std::string& bytes) {
  std::istringstream in(bytes);
  char riff[12];
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return -1;
  uint32_t byteRate = 0;
  // Looks at 64 chunks at most, which bounds the work on a malformed file.
  for (int guard = 0; guard < 64; ++guard) {
    char hdr[8];
    if (!in.read(hdr, 8)) return -1;
    uint32_t size;
    std::memcpy(&size, hdr + 4, 4);
    if (std::memcmp(hdr, "fmt ", 4) == 0) {
      char fmt[16];
      if (size < 16 || !in.read(fmt, 16)) return -1;
      // The byte rate sits 8 bytes into the chunk, after the format tag, channel count and sample
      // rate.
      std::memcpy(&byteRate, fmt + 8, 4);
      // Chunks are padded to an even length: 16 bytes are already read, so a size of 18 skips 2
      // more.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(hdr, "data", 4) == 0) {
      // 44100 bytes at 88200 bytes a second last 0.5 seconds. Without an earlier "fmt " chunk the
      // rate is still 0, and the answer is -1 rather than a division by zero.
      return byteRate ? static_cast<double>(size) / byteRate : -1;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return -1;
}

}  // namespace eng
