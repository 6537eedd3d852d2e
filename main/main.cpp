#include <SDL_main.h>  // SDL provides the entry point on Android

#include "main/Runner.h"

int main(int argc, char** argv) { return game::runMain(argc, argv); }
