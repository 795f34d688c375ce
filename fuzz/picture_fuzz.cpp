// Picture reader (loadPictureSurface): the input is a BMP file. A header
// may claim any size; the reader must refuse what it cannot hold rather
// than ask the allocator for it (libFuzzer's memory limit catches that).
#include <SDL.h>

#include <cstdio>
#include <string>

#include "fuzz/fuzz_game.h"
#include "platform/sdl/sdl_render_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzGame game;
  static const std::string pictures = game.dir + "/pictures";
  static const bool made = std::system(("mkdir -p '" + pictures + "'").c_str()) == 0;
  FUZZ_CHECK(made);
  FuzzGame::writeFile(pictures + "/40.bmp", data, size);
  SDL_Surface* surface = loadPictureSurface(game.dir.c_str(), 40, 64, 32, false);
  if (surface != nullptr) {
    FUZZ_CHECK(surface->w == 64 && surface->h == 32);
    SDL_FreeSurface(surface);
  }
  return 0;
}
