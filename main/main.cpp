#include <SDL_main.h>  // SDL provides the entry point on Android

#include "main/Runner.h"

int main(int argc, char** argv) {
#ifdef __ANDROID__
  return game::runMain(argc, argv);  // the app's process lives on in SDL's activity
#else
  return game::runMain(argc, argv, true);
#endif
}
