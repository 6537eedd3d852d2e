# The third-party libraries inside the Android build. There are no packages on Android: the Gradle
# build's android/app/jni/CMakeLists.txt builds each library from its source release for the ABI at
# hand, and this file gives those targets the names the host build links (pkg-config's PkgConfig::X
# and the packages' own), so the game's libraries link the same names on every platform.
# docs/android.md lists the versions, their options and where the sources go.

# The first of `candidates` that is a target (libraries name their targets differently by version).
function(game_android_target out)
  foreach(t ${ARGN})
    if(TARGET ${t})
      set(${out} ${t} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "Android build: none of the targets ${ARGN} exists. Unpack the library's source "
                      "release under android/app/jni/ as docs/android.md says.")
endfunction()

# `name` links every listed library; each argument is "target|another spelling of it".
function(game_android_provide name)
  if(TARGET ${name})
    return()  # the library names its own target so already (an ALIAS)
  endif()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  foreach(choices ${ARGN})
    string(REPLACE "|" ";" choices "${choices}")
    game_android_target(t ${choices})
    target_link_libraries(${name} INTERFACE ${t})
  endforeach()
endfunction()

game_android_provide(PkgConfig::SDL2 "SDL2::SDL2|SDL2" "SDL2_image::SDL2_image|SDL2_image"
                     "SDL2_mixer::SDL2_mixer|SDL2_mixer" "SDL2_ttf::SDL2_ttf|SDL2_ttf")
game_android_provide(PkgConfig::CURL "CURL::libcurl|libcurl")
game_android_provide(PkgConfig::SQLITE "SQLite::SQLite3|sqlite3")
game_android_provide(PkgConfig::ZSTD "zstd::libzstd_static|zstd")
game_android_provide(PkgConfig::EXPAT "expat::expat|expat")
game_android_provide(pugixml::pugixml "pugixml::static|pugixml-static|pugixml")
game_android_provide(box2d::box2d "box2d")
game_android_provide(nlohmann_json::nlohmann_json "nlohmann_json")
game_android_provide(CLI11::CLI11 "CLI11")
