// Scene and template files written for one test: the world reads them first, then the usual assets.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/Harness.h"

namespace test {

class SceneFiles {
 public:
  explicit SceneFiles(Harness& h) : h_(h), root_(h.tempDir() + "/files") {
    std::vector<std::string> roots{root_};
    for (auto& r : h.assets.roots()) roots.push_back(r);
    store_ = std::make_unique<eng::FileAssetStore>(roots);
    store_->decodePicture = h.assets.decodePicture;
    h.world.setAssets(store_.get());
  }
  ~SceneFiles() { h_.world.setAssets(&h_.assets); }

  /// scenes/<name>.json
  void scene(const std::string& name, const std::string& text) { write("scenes/" + name + ".json", text); }
  /// A scene holding only a camera, at `cameraX`.
  void emptyScene(const std::string& name, float cameraX = 0) {
    scene(name, R"({"objects": [{"name": "Main Camera", "position": [)" + std::to_string(cameraX) +
                    R"(, 0, -10], "components": [{"type": "Camera"}]}]})");
  }
  void write(const std::string& path, const std::string& text) {
    std::filesystem::path file = std::filesystem::path(root_) / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

 private:
  Harness& h_;
  std::string root_;
  std::unique_ptr<eng::FileAssetStore> store_;
};

}  // namespace test
