// Export and import of a player's world as its source; see world_share.h.
#include "shell/world_share.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "editor/level_check.h"
#include "editor/level_text.h"
#include "levels/level_source.h"
#include "platform/safe_file.h"
#include "world/level_files.h"
#include "world/world_sources.h"
#include "world/worlds.h"

namespace {

constexpr int kMaxExportCopies = 99;

// The file's text, or false with why: only a regular file within the
// largest source, so a device or a FIFO dropped on the window never hangs.
bool readSource(const std::string& path, std::string* text, std::string* why) {
  if (readRegularText(path.c_str(), kMaxSourceBytes, text)) return true;
  *why = path + ": cannot be read: " + readFailure(errno, kMaxSourceBytes);
  return false;
}

// Any entry of that name counts, even a folder or a dangling link, since lstat does not follow
// links. A failing lstat counts as absent.
bool present(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string exportsFolder(const std::filesystem::path& saveDir) {
  return (saveDir / "exports").string();
}

bool exportWorld(const std::filesystem::path& saveDir, int32_t world, std::string* written, std::string* why) {
  return exportWorldTo(exportsFolder(saveDir), saveDir, world, written, why);
}

bool exportWorldTo(const std::string& dir, const std::filesystem::path& saveDir, int32_t world,
                   std::string* written, std::string* why) {
  if (world < 0 || world >= kWorldsWithFiles) {
    *why = "no such world";
    return false;
  }
  // Read before the folder is made, so a world with no source of the player's own leaves no empty
  // exports folder behind.
  std::string text;
  if (!readSource(ownWorldStem(saveDir, world) + ".txt", &text, why)) return false;
  if (!makeFolders(dir.c_str())) {
    *why = "cannot make the folder " + dir + ": " + std::strerror(errno);
    return false;
  }
  // Held until the function returns: a name is first looked up and then written, and two exports
  // at once could otherwise settle on the same free one.
  FolderLock lock(dir.c_str());
  const std::string name = worldInfo(world).name;
  // Tries the names in order and stops at the first that is free or already holds this text. With
  // <name>.txt holding an older version and no <name>-2.txt, copy 1 is passed over and copy 2 is
  // written.
  for (int copy = 1; copy <= kMaxExportCopies; ++copy) {
    std::string path = dir + "/" + name + (copy == 1 ? "" : "-" + std::to_string(copy)) + ".txt";
    if (present(path)) {
      std::string there;
      std::string ignored;
      // An entry that cannot be read counts as a different file: its name is passed over and the
      // reason dropped, so it does not fail the export.
      if (readSource(path, &there, &ignored) && there == text) {
        *written = path;  // exported before, unchanged since
        return true;
      }
      continue;
    }
    if (!replaceFile(path.c_str(), text.data(), text.size())) {
      *why = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
    *written = path;
    return true;
  }
  *why = "the exports folder " + dir + " has " + std::to_string(kMaxExportCopies) + " of " + name;
  return false;
}

ImportResult importWorld(const std::filesystem::path& saveDir, const char* path, bool replace,
                         const char* askAgain) {
  ImportResult result;
  std::string text, why;
  if (!readSource(path, &text, &why)) {
    result.message = why;
    return result;
  }
  std::vector<levelc::Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource(path, text, errors);
  if (!errors.empty()) {
    result.message = "not taken: " + errors[0].text();
    return result;
  }
  // The world comes from the source's text, not from the file's name. Refusals before this point
  // leave it at -1; later results carry the world even when nothing was written.
  result.world = src.world;
  const char* name = worldInfo(src.world).name;
  std::string mine = ownWorldStem(saveDir, src.world) + ".txt";
  std::string current;
  // Compared before the question below, so dropping an unchanged world again never asks. If the
  // player's own source is present but unreadable, it counts as different and the question still
  // comes.
  if (present(mine) && readSource(mine, &current, &why) && current == text) {
    result.outcome = ImportOutcome::Same;
    result.message = std::string("your ") + name + " world is this one already";
    return result;
  }
  // Nothing is kept between calls: the caller repeats the whole import with `replace` set, and the
  // file is read and compiled again.
  if (present(mine) && !replace) {
    result.outcome = ImportOutcome::AskFirst;
    result.message =
        std::string("you have a ") + name + " world: " + askAgain + " to replace yours";
    return result;
  }
  std::string folder = mine.substr(0, mine.find_last_of('/'));
  if (!makeFolders(folder.c_str())) {
    result.message = "not taken: cannot make the folder " + folder + ": " + std::strerror(errno);
    return result;
  }
  // The editor's own save: compiled files first, then the source byte for
  // byte, each through a temporary under the worlds folder's lock. The text
  // is far too big for the stack.
  auto level = std::make_unique<LevelText>();
  if (!level->load(mine, text, &why)) {
    result.message = "not taken: " + why;
    return result;
  }
  // The outcome is still the default Refused here and turns to Imported only once the save reports
  // itself complete.
  SaveResult saved = saveLevel(*level, mine);
  if (!saved.complete) {
    result.message = "not taken: " + saved.message;
    return result;
  }
  result.outcome = ImportOutcome::Imported;
  result.message = std::string(path) + " is your " + name + " world now";
  return result;
}
