// assetgen DATADIR          writes pictures/NNN.bmp, sounds/NNN.wav, music/NNN.mid
// assetgen --gallery FILE   writes a labelled contact sheet of every picture as PNG
// Output depends on nothing but this code: no clock, no global random state.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gen.h"
#include "text.h"

using namespace assetgen;

namespace assetgen {

// Turns the tables of pictures, waves and tunes into files under one folder, or lays the pictures
// out on a single PNG sheet. Both modes get their images through checkedPicture, which calls
// makePicture and compares the size with the table. The folder run stops at the first file it
// cannot write, while the gallery collects its images, works out the sheet's height from their
// layout and writes once at the end. Text is set up before either mode and shut down after it,
// because the gallery's labels are drawn with it.
Image makePicture(const PictureEntry& e) {
  switch (e.kind) {
    case PicKind::TileSheet:
      return tileSheet(e.world);
    case PicKind::Backdrop:
      return backdropPicture(e.id, e.world, e.width, e.height);
    case PicKind::Loading:
      return loadingPicture(e.world);
    case PicKind::FormSheet:
      return formSheet(e.id);
    case PicKind::RivalSheet:
      return rivalSheet(e.id);
    case PicKind::EntitySheet:
      return entitySheet(e.id);
    case PicKind::Hud:
      return hudPicture(e.id, e.world);
    case PicKind::Glow:
      return glowPicture();
    case PicKind::Booth:
      return boothPicture(e.id);
    case PicKind::Screen:
      return screenPicture(e.id);
    case PicKind::SlotCells:
      return slotCells();
    case PicKind::Overlay:
      return overlayPicture();
    case PicKind::MenuLabels:
      return menuLabels();
    case PicKind::Pause:
      return pausePicture();
    case PicKind::Icon:
      return iconPicture();
    case PicKind::Letters:
      return settingsFont();
    case PicKind::Panel:
      return settingsPanel();
  }
  // Reached only by a kind without a case; the blank picture has the declared size, so it passes
  // the size check.
  return Image(e.width, e.height);
}

}  // namespace assetgen

namespace {

bool makeDir(const std::string& path) {
  if (mkdir(path.c_str(), 0755) == 0) return true;
  struct stat st;
  // mkdir also fails when the path exists, so an existing folder counts as success and a run can
  // be repeated over old output. A plain file of that name does not.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// A picture of the wrong size would be rescaled by the renderer; refuse to write it.
Image checkedPicture(const PictureEntry& e) {
  Image img = makePicture(e);
  if (img.w != e.width || img.h != e.height) {
    std::fprintf(stderr, "assetgen: picture %d came out %dx%d, expected %dx%d\n", e.id, img.w,
                 img.h, e.width, e.height);
    // The magenta block has the declared size, so the caller can carry on and the bad picture is
    // easy to spot.
    img = Image(e.width, e.height, Rgb{255, 0, 255});
  }
  return img;
}

int generate(const std::string& dir) {
  // The parent must come first, because mkdir creates one level only; the || chain stops at the
  // first failure.
  if (!makeDir(dir) || !makeDir(dir + "/pictures") || !makeDir(dir + "/sounds") ||
      !makeDir(dir + "/music")) {
    std::fprintf(stderr, "assetgen: cannot create output folders under %s\n", dir.c_str());
    return 1;
  }
  char name[64];
  for (const PictureEntry& e : kPictures) {
    Image img = checkedPicture(e);
    std::snprintf(name, sizeof name, "/pictures/%03d.bmp", e.id);
    // Returning here leaves the files already written in place.
    if (!writeBmp(img, dir + name)) {
      std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), name);
      return 1;
    }
    // The icon is saved a second time with real alpha, as the BMP can only carry the blue key.
    if (e.kind == PicKind::Icon && !writePng(img, dir + "/icon.png", true)) {
      std::fprintf(stderr, "assetgen: cannot write %s/icon.png\n", dir.c_str());
      return 1;
    }
  }
  for (const WaveEntry& e : kWaves) {
    std::snprintf(name, sizeof name, "/sounds/%03d.wav", e.id);
    if (!writeBytes(dir + name, waveFile(e))) {
      std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), name);
      return 1;
    }
  }
  for (const TuneEntry& e : kTunes) {
    std::snprintf(name, sizeof name, "/music/%03d.mid", e.id);
    if (!writeBytes(dir + name, tuneFile(e))) {
      std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), name);
      return 1;
    }
  }
  return 0;
}

// Contact sheet: every picture at its own size (halved when wider than 600 px), on
// a checkerboard where it is transparent, with its number above it.
int gallery(const std::string& path, const char* only) {
  const int kWidth = 1600, kPad = 10, kLabel = 18;
  struct Placed {
    Image img;
    int id;
    int x, y;
    std::string label;
  };
  std::vector<Placed> items;
  int x = kPad, y = kPad, rowH = 0;
  for (const PictureEntry& e : kPictures) {
    bool single = only && std::strchr(only, ',') == nullptr;
    // Commas around both the list and the number make whole numbers match: 18 is not found in
    // "179,180". The list must have no spaces.
    if (only &&
        ("," + std::string(only) + ",").find("," + std::to_string(e.id) + ",") == std::string::npos)
      continue;
    Image img = checkedPicture(e);
    if (img.w > 600 && !single) img = img.scaledNearest(img.w / 2, img.h / 2);
    if (only && !single && std::getenv("GALLERY_ZOOM")) {
      int zoom = std::atoi(std::getenv("GALLERY_ZOOM"));
      if (zoom > 1) img = img.scaledNearest(img.w * zoom, img.h * zoom);
    }
    if (single) {
      // Largest whole zoom that fits 1400 by 1100: a 320x200 picture gets min(5, 4) = 4. The max
      // keeps a picture larger than that at its own size, since the division would give 0.
      int zoom = std::max(1, std::min(1100 / img.h, 1400 / img.w));
      img = img.scaledNearest(img.w * zoom, img.h * zoom);
    }
    if (img.w <= 64 && img.h <= 64 && !single) img = img.scaledNearest(img.w * 2, img.h * 2);
    // Starts a new row when the picture would cross the right margin. The step down includes
    // kLabel because each picture sits that far below its row's top.
    if (x + img.w + kPad > kWidth) {
      x = kPad;
      y += rowH + kPad + kLabel;
      rowH = 0;
    }
    char label[160];
    std::snprintf(label, sizeof label, "%d %dx%d %s", e.id, e.width, e.height, e.what);
    items.push_back({img, e.id, x, y + kLabel, label});
    // Small pictures still take 150 pixels, to leave room for their labels.
    x += std::max(img.w, 150) + kPad;
    rowH = std::max(rowH, img.h);
  }
  // y is the top of the last row, so its label strip, tallest picture and bottom margin are still
  // to be added.
  int total = y + rowH + kLabel + kPad;
  int width = only && std::strchr(only, ',') == nullptr && !items.empty()
                  ? std::max(items[0].img.w + 2 * kPad, 200)
                  : kWidth;
  Image sheet(width, total, Rgb{40, 40, 48});
  for (const Placed& p : items) {
    for (int yy = 0; yy < p.img.h; ++yy)
      for (int xx = 0; xx < p.img.w; ++xx) {
        Rgb c = p.img.get(xx, yy);
        // Replaces the key before put, which would otherwise turn it into solid blue. The 8-pixel
        // squares are counted from the picture's own corner.
        if (c == kClear) c = ((xx / 8 + yy / 8) % 2) ? Rgb{90, 90, 104} : Rgb{70, 70, 82};
        sheet.put(p.x + xx, p.y + yy, c);
      }
    drawText(sheet, p.label, Font::SansBold, 12, p.x, p.y - 5, Rgb{255, 240, 160});
  }
  // No alpha is needed, because the background and every pixel put on the sheet are opaque.
  return writePng(sheet, path, false) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // An option it does not know is not a folder to fill (a "--help" folder of
  // generated data once landed in the repository that way).
  bool galleryRun = argc >= 3 && std::strcmp(argv[1], "--gallery") == 0;
  // Testing argc first keeps argv[1] from being read when it is absent. "--gallery" without a file
  // name also ends here, as galleryRun needs three arguments.
  if (argc < 2 || (argv[1][0] == '-' && !galleryRun)) {
    std::fprintf(stderr, "usage: assetgen DATADIR | assetgen --gallery FILE.png [ID]\n");
    return 2;
  }
  // Missing fonts only give a warning, and the run goes on.
  if (!initText()) std::fprintf(stderr, "assetgen: fonts missing, text will be absent\n");
  int rc;
  if (galleryRun) {
    rc = gallery(argv[2], argc >= 4 ? argv[3] : nullptr);
  } else {
    rc = generate(argv[1]);
  }
  shutdownText();
  return rc;
}
