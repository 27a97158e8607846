#include "data/AtomicSave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

void SetError(std::string* error, const char* step, int code) {
  if (!error) return;
  *error = step;
  if (code != 0) {
    *error += ": ";
    *error += std::strerror(code);
  }
}

std::string RealPath(const char* path) {
  std::string real;
  if (char* resolved = realpath(path, nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  return real;
}

// The permissions a newly created file would get (0666 less the umask).
mode_t DefaultFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The start of the names of the target's temporaries: "." and the target's
// name, cut where the mark and the longest ending would make the name
// longer than the folder allows, then the mark.
std::string TemporaryPrefix(const std::string& folder, const std::string& base) {
  const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  const std::size_t longest = limit > 0 ? static_cast<std::size_t>(limit) : 255;
  const std::size_t fixed = 1 + std::strlen(kSaveTemporaryMark) + 6;
  const std::size_t keep = longest > fixed ? longest - fixed : 0;
  return "." + base.substr(0, keep) + kSaveTemporaryMark;
}

// The numbered temporaries of one target: as many saves of one file at a
// time as anyone makes, and few enough to be looked for one by one (a
// folder of many files is never listed).
constexpr int kTemporarySlots = 8;

std::string SlotName(const std::string& stem, int slot) { return stem + std::to_string(slot); }

// Removes the file when it is a temporary that no running save holds:
// a regular file whose lock is free, and still the file of that name once
// the lock is taken (no save renamed it in the meantime).
void RemoveIfStale(const std::string& path) {
  struct stat named {};
  if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held {};
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 &&
      lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
      named.st_ino == held.st_ino)
    unlink(path.c_str());
  close(fd);
}

// Locks a new temporary for its save. False when a save of the same target
// took it for a stale one between its creation and the lock: it is gone.
bool LockNew(int fd) {
  struct stat st {};
  // A file system without locks gives an unlocked temporary, which no
  // later save can lock either and so never removes.
  return flock(fd, LOCK_EX) != 0 || fstat(fd, &st) != 0 || st.st_nlink > 0;
}

// Creates the temporary of a save, named by stem (folder, prefix) and the
// first free slot, and locks it; its name goes to *temp. The stale
// temporaries of earlier saves go first. When every slot is held by a
// running save, a random ending takes the slot's place. The descriptor, or
// -1 with errno set.
int CreateLockedTemporary(const std::string& stem, std::string* temp) {
  for (int slot = 0; slot < kTemporarySlots; ++slot) RemoveIfStale(SlotName(stem, slot));
  for (int slot = 0; slot < kTemporarySlots; ++slot) {
    const std::string name = SlotName(stem, slot);
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (!LockNew(fd)) {
      close(fd);
      continue;
    }
    *temp = name;
    return fd;
  }
  std::string pattern = stem + "XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  flock(fd, LOCK_EX);
  *temp = pattern;
  return fd;
}

}  // namespace

std::string SaveTargetPath(const char* path) {
  if (!path || !*path) return std::string();
  std::string real = RealPath(path);
  if (!real.empty()) return real;
  const std::string given(path);
  const std::string::size_type slash = given.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : given.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
  real = RealPath(folder.c_str());
  if (real.empty()) return given;
  if (real.back() != '/') real += '/';
  return real + name;
}

bool SaveFileAtomically(const char* path, const std::function<bool(FILE*)>& writer,
                        std::string* error) {
  if (!path || !*path) {
    SetError(error, "No file name", 0);
    return false;
  }
  // A symbolic link stays, and its target gets the new contents.
  const std::string target = SaveTargetPath(path);
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    SetError(error, "Not a regular file", 0);
    return false;
  }

  const std::string::size_type slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // The descriptor holds the lock until the save has ended.
  std::string temp;
  const int fd = CreateLockedTemporary(folder + TemporaryPrefix(folder, base), &temp);
  if (fd < 0) {
    SetError(error, "Cannot create a file in the folder", errno);
    return false;
  }
  // Keep the old file's permissions; a new file gets the usual ones.
  fchmod(fd, exists ? (old.st_mode & 07777) : DefaultFileMode());

  const int writing = dup(fd);
  FILE* file = writing >= 0 ? fdopen(writing, "wb") : nullptr;
  if (!file) {
    const int code = errno;
    if (writing >= 0) close(writing);
    unlink(temp.c_str());
    close(fd);
    SetError(error, "Cannot open the file for writing", code);
    return false;
  }

  errno = 0;
  bool ok = writer(file);
  // A writer that gave up on a failed write leaves the stream's error set
  // and its reason in errno.
  int code = !ok && std::ferror(file) ? errno : 0;
  const char* step = "Writing failed";
  if (ok && (std::ferror(file) || std::fflush(file) != 0)) {
    ok = false;
    code = errno;
    step = "Writing failed";
  }
  if (ok && fsync(fileno(file)) != 0 && errno != EINVAL) {
    ok = false;
    code = errno;
    step = "Writing to disk failed";
  }
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    code = errno;
    step = "Closing the file failed";
  }
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    code = errno;
    step = "Cannot replace the file";
  }
  if (!ok) unlink(temp.c_str());
  close(fd);
  if (!ok) {
    SetError(error, step, code);
    return false;
  }
  return true;
}
