#include "main/Runner.h"

int main(int argc, char** argv) { return game::runMain(argc, argv); }
