/*
 * Implements the move-only owners declared in the header: the heap text NewString, the pointer
 * table NewPString and the stream FilePtr, plus a guarded open for reading and a deep copy of a
 * pool entry. Each move assignment frees its own resource before it takes the source's, and leaves
 * the source empty. Because of that order, self-assignment is tested first. FilePtr's constructor
 * sends read-only modes through OpenRegularFileForReading and every other mode to fopen.
 */
#include "data/OwnedTypes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

NewString::NewString(int length, char fill) {
  // A negative length counts as its absolute value, so -3 and 3 both give three fill characters.
  // The long long cast keeps abs defined for INT_MIN.
  const std::size_t n = static_cast<std::size_t>(std::abs(static_cast<long long>(length)));
  text_ = new (std::nothrow) char[n + 1];
  if (text_) {
    std::memset(text_, fill, n);
    text_[n] = '\0';
  }
}

NewString& NewString::operator=(NewString&& source) noexcept {
  if (this != &source) {
    delete[] text_;
    text_ = source.text_;
    source.text_ = nullptr;
  }
  return *this;
}

NewString& NewString::operator=(char* text) {
  // Assigning the pointer already held does nothing; deleting first would free the very text being
  // kept.
  if (text != text_) {
    delete[] text_;
    text_ = text;
  }
  return *this;
}

NewString NewString::Copy(const char* text) {
  if (!text) text = "";
  const std::size_t n = std::strlen(text);
  NewString result;
  result.text_ = new (std::nothrow) char[n + 1];
  if (result.text_) std::memcpy(result.text_, text, n + 1);
  return result;
}

NewString NewString::CopyOrNull(const char* text) {
  return text ? Copy(text) : NewString();
}

bool NewString::operator==(const NewString& other) const {
  if (!text_) return other.text_ == nullptr;
  if (!other.text_) return false;
  return std::strcmp(text_, other.text_) == 0;
}

bool NewString::operator<(const NewString& other) const {
  // A missing text is never less, and every present text is less than a missing one, so missing
  // texts sort last.
  if (!text_) return false;
  if (!other.text_) return true;
  // strcmp compares as unsigned char, up to the first terminating zero.
  return std::strcmp(text_, other.text_) < 0;
}

NewPString::NewPString(int count) {
  if (count > 0) {
    table_ = new (std::nothrow) char*[static_cast<std::size_t>(count)];
    // count_ stays 0 when count < 1 or allocation fails, so Count() always matches the table.
    count_ = table_ ? count : 0;
  }
}

NewPString& NewPString::operator=(NewPString&& source) noexcept {
  if (this != &source) {
    delete[] table_;
    table_ = source.table_;
    count_ = source.count_;
    source.table_ = nullptr;
    source.count_ = 0;
  }
  return *this;
}

bool IsRegularFile(const char* path) {
  struct stat info;
  return path && ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

FILE* OpenRegularFileForReading(const char* path) {
  if (!path) {
    errno = EINVAL;
    return nullptr;
  }
  // Non-blocking, so that a FIFO without a writer cannot stop the open;
  // blocking again once the file is known to be regular.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    // When fstat itself failed, info is still zero-filled, so S_ISDIR is false and errno becomes
    // EINVAL.
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "rb");
  // Only a failed fdopen leaves the descriptor ours to close; on success the FILE owns it.
  if (!file) ::close(fd);
  return file;
}

namespace {
bool ReadsOnly(const char* mode) {
  // Only modes starting with 'r' and without '+' count as reading, so "r+" goes to fopen.
  return mode && mode[0] == 'r' && !std::strchr(mode, '+');
}
}  // namespace

FilePtr::FilePtr(const char* name, const char* mode)
    : file_(ReadsOnly(mode) ? OpenRegularFileForReading(name) : std::fopen(name, mode)) {}

FilePtr& FilePtr::operator=(FilePtr&& source) noexcept {
  if (this != &source) {
    Close();
    file_ = source.file_;
    source.file_ = nullptr;
  }
  return *this;
}

bool FilePtr::Close() {
  if (!file_) return true;
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  return ok;
}

poolFile CopyPoolFile(const poolFile& entry) {
  poolFile copy;
  copy.size1 = entry.size1;
  copy.size2 = entry.size2;
  copy.type = entry.type;
  // Copy rather than CopyOrNull: a nameless entry gets the empty text, in a buffer of its own.
  copy.name = NewString::Copy(entry.name.Get());
  return copy;
}
