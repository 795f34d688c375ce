// Reading only regular files, and replacing files whole through a fresh
// temporary and a rename; see safe_file.h.
#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Reads regular files under a size cap and replaces files by writing a temporary beside the target
// and renaming it into place. A replacement follows links to the real target, checks it, fills and
// flushes the temporary, renames it, then flushes the folder. Failures travel through errno, so
// cleanup calls are arranged to keep the first reason. The rest clears up after killed runs,
// whether leftover temporaries or per-process folders, and serialises writers with a lock on the
// folder itself.
constexpr int kMaxLinkHops = 32;

// snprintf returns the length it wanted without the terminator, so a result equal to size already
// means the text was cut.
bool copyText(char* out, int size, const char* text) {
  int n = std::snprintf(out, size, "%s", text);
  if (n >= 0 && n < size) return true;
  errno = ENAMETOOLONG;
  return false;
}

// Flushes a rename to the disk: the directory entry is part of the file.
void syncFolderOf(const char* path) {
  char dir[kSafePathSize];
  // Failures here are dropped: the rename has already happened, so replaceFile still reports
  // success.
  if (!folderOf(path, dir, sizeof dir)) return;
  int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// write may accept only part of the bytes, so the loop resumes at done. A zero return sets no
// errno, so one is supplied for the caller to report.
bool writeAll(int fd, const uint8_t* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t w = write(fd, bytes + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

bool folderOf(const char* path, char* out, int size) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return copyText(out, size, ".");
  // A slash at the very start is kept, so "/a" gives "/", while "saves/a" gives "saves".
  int length = slash == path ? 1 : static_cast<int>(slash - path);
  if (length >= size) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(out, path, static_cast<size_t>(length));
  out[length] = '\0';
  return true;
}

bool resolveLinkTarget(const char* path, char* out, int size) {
  char current[kSafePathSize];
  if (!copyText(current, sizeof current, path)) return false;
  // Each pass examines one path, so a chain of 31 links still resolves, while a 32nd link or a
  // cycle ends in ELOOP.
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    // A path that lstat cannot find ends the walk successfully, which lets a new file or a
    // dangling link's destination be created.
    if (lstat(current, &info) != 0 || !S_ISLNK(info.st_mode)) return copyText(out, size, current);
    char link[kSafePathSize];
    ssize_t n = readlink(current, link, sizeof link - 1);
    if (n < 0) return false;
    link[n] = '\0';
    const char* slash = std::strrchr(current, '/');
    char next[kSafePathSize];
    // A relative link is read from the folder holding the link: "saves/a" pointing to "../b"
    // becomes "saves/../b".
    int written = link[0] == '/' || slash == nullptr
                      ? std::snprintf(next, sizeof next, "%s", link)
                      : std::snprintf(next, sizeof next, "%.*s/%s",
                                      static_cast<int>(slash - current), current, link);
    if (written < 0 || written >= static_cast<int>(sizeof next)) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::memcpy(current, next, static_cast<size_t>(written) + 1);
  }
  errno = ELOOP;
  return false;
}

int openRegularFile(const char* path) {
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for ever.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  // The check is made on the open descriptor, not the path, so it describes the very file that
  // will be read even if the name is changed meanwhile.
  bool statted = fstat(fd, &info) == 0;
  if (!statted || !S_ISREG(info.st_mode)) {
    int reason = statted ? EINVAL : errno;
    close(fd);
    errno = reason;
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool readRegularFile(const char* path, void* buffer, size_t capacity, size_t* size) {
  *size = 0;
  int fd = openRegularFile(path);
  if (fd < 0) return false;
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  int reason = 0;
  for (;;) {
    // Read one byte past the cap, so a file that grew past it is told apart.
    uint8_t spare;
    // A file of exactly capacity bytes succeeds, because the spare read then returns 0. One byte
    // more gives EFBIG, with *size equal to capacity.
    ssize_t r = done < capacity ? read(fd, bytes + done, capacity - done) : read(fd, &spare, 1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      reason = errno;
      break;
    }
    if (r == 0) break;
    if (done >= capacity) {
      reason = EFBIG;
      break;
    }
    done += static_cast<size_t>(r);
  }
  close(fd);
  *size = done;
  if (reason == 0) return true;
  errno = reason;
  return false;
}

std::FILE* openRegularStream(const char* path) {
  int fd = openRegularFile(path);
  if (fd < 0) return nullptr;
  // On success the stream owns the descriptor, and fclose closes both. Only on failure must it be
  // closed here.
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    int reason = errno;
    close(fd);
    errno = reason;
  }
  return file;
}

bool readRegularText(const char* path, size_t cap, std::string* text) {
  text->clear();
  struct stat info;
  // A size taken first only sizes the buffer; the read still stops at the cap.
  size_t guess = stat(path, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0
                     ? static_cast<size_t>(info.st_size)
                     : 0;
  // The extra byte leaves room to see end of file: a 10-byte file gets 11 bytes. If it has since
  // grown to 12, the first read fails with EFBIG and the second uses the whole cap.
  text->resize(guess < cap ? guess + 1 : cap);
  size_t size = 0;
  bool ok = readRegularFile(path, text->data(), text->size(), &size);
  int reason = errno;
  // The file grew since it was measured: read it again with the whole cap.
  if (!ok && reason == EFBIG && text->size() < cap) {
    text->resize(cap);
    ok = readRegularFile(path, text->data(), cap, &size);
    reason = errno;
  }
  text->resize(ok ? size : 0);
  errno = reason;
  return ok;
}

std::string readFailure(int error, size_t cap) {
  if (error == EINVAL) return "not a regular file";
  if (error == EFBIG) return "larger than " + std::to_string(cap) + " bytes";
  return std::strerror(error);
}

bool makeFolders(const char* dir) {
  if (dir == nullptr || dir[0] == '\0') return true;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code is tested rather than the return value, which is also false when the folders
  // already exist.
  if (!ec) return true;
  errno = ec.value();
  return false;
}

bool replaceFile(const char* path, const void* bytes, size_t size, const ReplaceOptions& options) {
  char target[kSafePathSize];
  if (!resolveLinkTarget(path, target, sizeof target)) return false;
  char folder[kSafePathSize];
  if (!folderOf(target, folder, sizeof folder)) return false;
  if (options.makeFolders && !makeFolders(folder)) return false;
  struct stat old;
  bool exists = stat(target, &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    errno = EINVAL;  // a device, a FIFO or a folder is never replaced
    return false;
  }
  // No write bit at all is the owner's "leave this alone", which even root keeps.
  bool readOnly = (old.st_mode & 0222) == 0 || access(target, W_OK) != 0;
  if (exists && options.refuseReadOnly && readOnly) {
    errno = EACCES;
    return false;
  }
  char temp[kSafePathSize];
  // The temporary sits in the target's own folder, so the rename stays within one file system and
  // swaps the name in a single step.
  int n = std::snprintf(temp, sizeof temp, "%s%s", target, kReplaceTempSuffix);
  if (n < 0 || n >= static_cast<int>(sizeof temp)) {
    errno = ENAMETOOLONG;
    return false;
  }
  // The Xs in temp are overwritten with the chosen name, which the later rename and unlink rely
  // on.
  int fd = mkostemp(temp, O_CLOEXEC);  // a fresh name, created exclusively: never a link's target
  if (fd < 0) return false;
  mode_t mode = exists ? (old.st_mode & 07777) : static_cast<mode_t>(options.newMode);
  // mkostemp creates the file with owner-only permissions, and fchmod sets the final mode
  // regardless of the umask. The fsync must come before the rename, or a crash could leave the new
  // name on incomplete contents.
  bool ok = fchmod(fd, mode) == 0 && writeAll(fd, static_cast<const uint8_t*>(bytes), size) &&
            fsync(fd) == 0;
  int reason = ok ? 0 : errno;
  // close can report a late write error, so it counts as a failure, but it never hides an earlier
  // reason.
  if (close(fd) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  if (ok && options.beforeRename != nullptr && !options.beforeRename(temp)) {
    errno = EIO;  // stopped as a crash would stop it: the temporary stays
    return false;
  }
  if (ok && std::rename(temp, target) != 0) {
    ok = false;
    reason = errno;
  }
  if (!ok) {
    unlink(temp);
    errno = reason;
    return false;
  }
  syncFolderOf(target);
  return true;
}

void removeLeftTemporaries(const char* path) {
  char folder[kSafePathSize];
  if (!folderOf(path, folder, sizeof folder)) return;
  const char* slash = std::strrchr(path, '/');
  const char* name = slash == nullptr ? path : slash + 1;
  size_t nameLength = std::strlen(name);
  size_t fixedLength = sizeof kReplaceTempSuffix - 1 - 6;  // ".tmp-" before the six Xs
  DIR* dir = opendir(folder);
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    // For "a.dat" only names of 5 + 11 characters starting "a.dat.tmp-" match; the six random
    // characters are not checked.
    if (std::strlen(entry->d_name) != nameLength + sizeof kReplaceTempSuffix - 1 ||
        std::strncmp(entry->d_name, name, nameLength) != 0 ||
        std::strncmp(entry->d_name + nameLength, kReplaceTempSuffix, fixedLength) != 0)
      continue;
    char leftover[kSafePathSize];
    int n = std::snprintf(leftover, sizeof leftover, "%s/%s", folder, entry->d_name);
    if (n > 0 && n < static_cast<int>(sizeof leftover)) unlink(leftover);
  }
  closedir(dir);
}

namespace {

// The pid in "<prefix>-<pid>-XXXXXX", or 0 when name is not such a folder.
long runFolderPid(const char* name, const char* prefix) {
  // With prefix "game", "game-123-abcdef" gives 123, while "game-x-1" gives 0 because no digits
  // follow the first dash.
  size_t length = std::strlen(prefix);
  if (std::strncmp(name, prefix, length) != 0 || name[length] != '-') return 0;
  char* end = nullptr;
  long pid = std::strtol(name + length + 1, &end, 10);
  return end != name + length + 1 && *end == '-' && pid > 0 ? pid : 0;
}

// A killed run never removed its folder: one of ours whose run is gone goes.
void sweepRunFolders(const char* parent, const char* prefix) {
  DIR* dir = opendir(parent);
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    long pid = runFolderPid(entry->d_name, prefix);
    // Signal 0 only tests whether the process exists. Just ESRCH proves it gone; EPERM means it
    // lives under another user, so its folder is kept.
    if (pid == 0 || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    char path[kSafePathSize];
    int n = std::snprintf(path, sizeof path, "%s/%s", parent, entry->d_name);
    struct stat info;
    // lstat keeps a symbolic link from passing as a folder, and the owner check leaves other
    // users' folders alone.
    if (n > 0 && n < static_cast<int>(sizeof path) && lstat(path, &info) == 0 &&
        S_ISDIR(info.st_mode) && info.st_uid == getuid())
      removeRunFolder(path);
  }
  closedir(dir);
}

}  // namespace

bool makeRunFolder(const char* prefix, std::filesystem::path* out) {
  const char* tmp = std::getenv("TMPDIR");
  const char* parent = tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
  sweepRunFolders(parent, prefix);
  std::string name = std::string(parent) + "/" + prefix + "-" +
                     std::to_string(static_cast<long>(getpid())) + "-XXXXXX";
  // Cleared first, so after a failure the path is empty and removeRunFolder does nothing with it.
  out->clear();
  if (mkdtemp(name.data()) == nullptr) return false;
  *out = name;
  return true;
}

void removeRunFolder(const std::filesystem::path& dir) {
  if (dir.empty()) return;
  std::error_code ec;
  // The error_code form reports failures without throwing, and they are ignored, so some contents
  // may remain.
  std::filesystem::remove_all(dir, ec);
}

FolderLock::FolderLock(const char* dir) {
  const char* folder = dir != nullptr && dir[0] != '\0' ? dir : ".";
  fd_ = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;  // the write that follows reports why
  // Waits until the holder lets go, and starts again if a signal interrupts. The lock belongs to
  // this open descriptor, so a second FolderLock on the same folder in the same thread would wait
  // for ever.
  while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

FolderLock::~FolderLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) close(fd_);
}
