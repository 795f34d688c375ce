// The one way the game reads and replaces files the player cares about
// (saves, settings, level sources and compiled levels, screenshots): only
// regular files are read, never more than a cap; writes go to a fresh,
// exclusively created temporary beside the target, are flushed, and are
// renamed over it only when complete. Failures answer false with errno set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

constexpr int kSafePathSize = 1100;
// What replaceFile adds to the target's name for its temporary (X: random).
constexpr char kReplaceTempSuffix[] = ".tmp-XXXXXX";

// The file a write really replaces: path followed through any symbolic links
// (a file kept in a synced folder stays a link to it). A dangling link gives
// the path it points to. False (errno set) when a link cannot be read, the
// chain is too long, or the result does not fit.
bool resolveLinkTarget(const char* path, char* out, int size);

// Opens path for reading only if it is a regular file, without ever blocking
// (a FIFO or a device is refused, not waited on). Returns the descriptor or
// -1 with errno set: EINVAL for a file that is not a regular file.
int openRegularFile(const char* path);

// Reads the whole regular file at path into buffer (capacity bytes). False
// with errno set on any failure; EFBIG when the file holds more than
// capacity bytes. *size receives the bytes read.
bool readRegularFile(const char* path, void* buffer, size_t capacity, size_t* size);

// openRegularFile as a stdio stream for reading ("rb"); null with errno set.
std::FILE* openRegularStream(const char* path);

// readRegularFile into a string of at most cap bytes (the file's own size is
// asked first, so a small file never costs the whole cap).
bool readRegularText(const char* path, size_t cap, std::string* text);

// A line's words for a failed read: "not a regular file" for EINVAL, "larger
// than N bytes" for EFBIG, else strerror.
std::string readFailure(int error, size_t cap);

struct ReplaceOptions {
  // A target that exists but is read-only (no write bit, or not writable by
  // this user) is reported (EACCES), not replaced behind its owner's back.
  bool refuseReadOnly = true;
  // Create the target's missing folders first.
  bool makeFolders = true;
  // Permissions of a new file; an existing one keeps its own.
  unsigned newMode = 0644;
  // Called with the complete temporary before the rename; false stops the
  // write there, as a crash would, leaving the temporary behind (tests).
  bool (*beforeRename)(const char* tempPath) = nullptr;
};

// Replaces the file at path (through any links) with the given bytes, as
// described above. On failure the old file is untouched and no temporary is
// left behind.
bool replaceFile(const char* path, const void* bytes, size_t size,
                 const ReplaceOptions& options = ReplaceOptions());

// A write killed between creating its temporary and renaming it leaves that
// temporary behind: removes every one of path's. Call it holding the lock of
// path's folder, when no other write of path can be under way.
void removeLeftTemporaries(const char* path);

// Creates every missing folder of dir (like mkdir -p).
bool makeFolders(const char* dir);

// Holds an exclusive advisory lock on a folder (flock on the folder itself,
// so no lock file is left behind) while it lives; two copies of the game
// writing the same folder take turns.
class FolderLock {
 public:
  explicit FolderLock(const char* dir);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Makes a private folder <parent>/<prefix>-<pid>-XXXXXX (parent: $TMPDIR
// or /tmp) into *out; the pid lets a later run tell a killed run's folder.
// First removes such folders whose run is gone. False when none can be made.
bool makeRunFolder(const char* prefix, std::filesystem::path* out);

// Removes a folder this run made and everything in it (links themselves,
// never what they point to).
void removeRunFolder(const std::filesystem::path& dir);

// The folder part of path ("." when it has none) into out.
bool folderOf(const char* path, char* out, int size);
