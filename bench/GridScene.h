// The benchmarks' grid: N objects 0.3 apart on a 50-wide grid from (-7.35, -3), each with the same
// components, under a main camera.
#pragma once
#include <string>

#include "platform/core/Registry.h"

namespace bench {

inline eng::json gridScene(int count, const eng::json& components) {
  eng::json objects = eng::json::array();
  objects.push_back({{"name", "Main Camera"}, {"components", {{{"type", "Camera"}}}}});
  for (int i = 0; i < count; ++i) {
    const float x = -7.35f + 0.3f * static_cast<float>(i % 50);
    const float y = -3.0f + 0.3f * static_cast<float>(i / 50);
    objects.push_back({{"name", "Cell" + std::to_string(i)}, {"position", {x, y}}, {"components", components}});
  }
  return {{"objects", objects}};
}

}  // namespace bench
