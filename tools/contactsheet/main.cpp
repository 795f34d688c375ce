// contactsheet: lays screenshots out as a grid of thumbnails in one PNG, a row per
// input line, so a whole world's replay can be judged at a glance.
//
//   contactsheet OUT.png THUMB_W THUMB_H < rows.txt
//
// Each line of rows.txt lists the PNG files of one row, separated by spaces.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: contactsheet OUT.png THUMB_W THUMB_H < rows.txt\n");
    return 2;
  }
  const int tw = std::atoi(argv[2]), th = std::atoi(argv[3]);
  if (tw < 8 || th < 8 || tw > 640 || th > 480) {
    std::fprintf(stderr, "contactsheet: thumbnails must be 8x8 to 640x480\n");
    return 2;
  }
  std::vector<std::vector<std::string>> rows;
  std::string line;
  size_t widest = 0;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    if (row.empty()) continue;
    widest = std::max(widest, row.size());
    rows.push_back(row);
  }
  if (rows.empty() || widest > 64 || rows.size() > 64) {
    std::fprintf(stderr, "contactsheet: 1 to 64 rows of 1 to 64 pictures expected\n");
    return 2;
  }
  const int gap = 2;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, int(widest) * (tw + gap) + gap,
                                                      int(rows.size()) * (th + gap) + gap, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!sheet) return 1;
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 24, 24, 32));
  int failed = 0;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      SDL_Surface* shot = IMG_Load(rows[r][c].c_str());
      if (!shot) {
        std::fprintf(stderr, "contactsheet: cannot read %s\n", rows[r][c].c_str());
        ++failed;
        continue;
      }
      SDL_Rect to{gap + int(c) * (tw + gap), gap + int(r) * (th + gap), tw, th};
      SDL_BlitScaled(shot, nullptr, sheet, &to);
      SDL_FreeSurface(shot);
    }
  int rc = IMG_SavePNG(sheet, argv[1]) == 0 && failed == 0 ? 0 : 1;
  SDL_FreeSurface(sheet);
  return rc;
}
