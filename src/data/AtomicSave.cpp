#include "data/AtomicSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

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
// name, cut where the mark and the random part would make the name longer
// than the folder allows, then the mark.
std::string TemporaryPrefix(const std::string& folder, const std::string& base) {
  const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  const std::size_t longest = limit > 0 ? static_cast<std::size_t>(limit) : 255;
  const std::size_t fixed = 1 + std::strlen(kSaveTemporaryMark) + 6;
  const std::size_t keep = longest > fixed ? longest - fixed : 0;
  return "." + base.substr(0, keep) + kSaveTemporaryMark;
}

// Removes the temporaries of earlier saves of the target that were killed:
// regular files named by the prefix and six characters whose lock no save
// holds. A running save keeps its lock, so its temporary stays.
void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string path = folder + name;
    struct stat named {};
    if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) continue;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    // Still the file of that name once the lock is ours: no save renamed
    // it in the meantime.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 &&
        lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
      unlink(path.c_str());
    close(fd);
  }
  closedir(dir);
}

// Creates the temporary (its name written into temp) and locks it for the
// save; the open descriptor, -1 with errno set when it cannot be created.
// A file system without locks gives an unlocked temporary, which no later
// save can lock either and so never removes.
int CreateLockedTemporary(std::vector<char>& temp) {
  const std::vector<char> pattern = temp;
  for (int attempt = 0;; ++attempt) {
    temp = pattern;
    const int fd = mkstemp(temp.data());
    if (fd < 0) return -1;
    struct stat st {};
    // A save of the same target may have taken the fresh file for a stale
    // one between its creation and the lock: then it is gone; try anew.
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &st) == 0 && st.st_nlink == 0 && attempt < 8) {
      close(fd);
      continue;
    }
    return fd;
  }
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
  const std::string prefix = TemporaryPrefix(folder, base);
  RemoveStaleTemporaries(folder, prefix);
  const std::string pattern = folder + prefix + "XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');

  // The descriptor holds the lock until the save has ended.
  const int fd = CreateLockedTemporary(temp);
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
    unlink(temp.data());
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
  if (ok && std::rename(temp.data(), target.c_str()) != 0) {
    ok = false;
    code = errno;
    step = "Cannot replace the file";
  }
  if (!ok) unlink(temp.data());
  close(fd);
  if (!ok) {
    SetError(error, step, code);
    return false;
  }
  return true;
}
