#include "data/AtomicSave.h"

#include <fcntl.h>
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

// The file the save must replace: a symbolic link is followed, so that the
// link stays and its target gets the new contents.
std::string ResolveTarget(const char* path) {
  struct stat link {};
  if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* real = realpath(path, nullptr)) {
      std::string target(real);
      std::free(real);
      return target;
    }
  }
  return path;
}

// The permissions a newly created file would get (0666 less the umask).
mode_t DefaultFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

bool SaveFileAtomically(const char* path, const std::function<bool(FILE*)>& writer,
                        std::string* error) {
  if (!path || !*path) {
    SetError(error, "No file name", 0);
    return false;
  }
  const std::string target = ResolveTarget(path);
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    SetError(error, "Not a regular file", 0);
    return false;
  }

  const std::string::size_type slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string pattern = folder + "." + base + ".saving-XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');

  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    SetError(error, "Cannot create a file in the folder", errno);
    return false;
  }
  // Keep the old file's permissions; a new file gets the usual ones.
  fchmod(fd, exists ? (old.st_mode & 07777) : DefaultFileMode());

  FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int code = errno;
    close(fd);
    unlink(temp.data());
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
  if (!ok) {
    unlink(temp.data());
    SetError(error, step, code);
    return false;
  }
  return true;
}
