// Sharing a world as one file: a player's own world exported as its source
// to the exports folder, and a source dropped on the window taken in as the
// player's own world of the world it says.
#pragma once
#include <filesystem>
#include <cstdint>
#include <string>

// <saveDir>/exports: where exported worlds go.
std::string exportsFolder(const std::filesystem::path& saveDir);

// Copies the player's source of `world` byte for byte to the exports folder
// as <name>.txt, or <name>-2.txt ... when that name holds another file
// (never over one). True with the path written; false with why.
bool exportWorld(const std::filesystem::path& saveDir, int32_t world, std::string* written, std::string* why);
// The same into `folder` (the browser's: a scratch folder the download is made from).
bool exportWorldTo(const std::string& folder, const std::filesystem::path& saveDir, int32_t world,
                   std::string* written, std::string* why);

enum class ImportOutcome : int32_t {
  Imported,  // it is the player's world now, source and compiled files
  Same,      // the player's world is this file already: nothing written
  Refused,   // not a level the compiler takes, or it could not be written
  AskFirst,  // the player has another world of that name: nothing written
};

struct ImportResult {
  ImportOutcome outcome = ImportOutcome::Refused;
  int32_t world = -1;
  std::string message;  // one line for the terminal and the screen
};

// Takes the source at `path` in as the player's own world of the world its
// source says, once the compiler passes it; a world of theirs already there
// is replaced only when `replace` says the player was asked; `askAgain` says
// how the player says yes ("drop it again").
ImportResult importWorld(const std::filesystem::path& saveDir, const char* path, bool replace,
                         const char* askAgain = "drop it again");
