// Entry point: reads the command line and runs the game.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/system.h"
#include "shell/game.h"
#include "shell/options.h"
#include "shell/stop_signal.h"

// A bad command line ends with status 2 and the usage on stderr; help that was asked for goes to
// stdout with status 0 and wins over --version. Default folders are looked up only once a game
// will run.
int main(int argc, char** argv) {
  static Options options;
  std::string why;
  if (!parseOptions(argc, argv, &options, &why)) {
    reportLine("%s", why.c_str());
    printUsage(stderr);
    return 2;
  }
  if (options.help) {
    printUsage(stdout);
    return 0;
  }
  if (options.version) {
    std::printf("mirewade %s\n", MIREWADE_VERSION);
    return 0;
  }
  resolveDefaultDirs(&options);
  catchStopSignals();
  int status = runGame(options);
  SDL_Quit();
  endByStopSignal();
  return status;
}
