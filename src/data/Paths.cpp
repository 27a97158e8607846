#include "data/Paths.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "data/FileTypes.h"
#include "data/LineWalk.h"
#include "data/Services.h"

namespace {

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

NewString Own(const std::string& text) { return NewString::Copy(text.c_str()); }

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The components of a path between separators; empty ones (from a leading,
// doubled or trailing separator) are left out.
struct Span {
  std::size_t begin;
  std::size_t end;
};
std::vector<Span> Components(const std::string& path, const char* separators) {
  std::vector<Span> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t end = std::min(path.find_first_of(separators, i), path.size());
    if (end > i) parts.push_back({i, end});
    i = end + 1;
  }
  return parts;
}

// Where the name without folder begins, and where its extension's '.' is
// (npos when the name has no extension).
std::size_t NameStart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? 0 : slash + 1;
}
std::size_t ExtensionDot(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < NameStart(path)) return std::string::npos;
  return dot;
}

std::string Stem(const std::string& path) { return path.substr(0, ExtensionDot(path)); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Start of the run of digits that ends the text (text.size() when none).
std::size_t TrailingDigits(const std::string& text) {
  std::size_t start = text.size();
  while (start > 0 && IsDigit(text[start - 1])) --start;
  return start;
}

bool HasWildCard(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// The working list of the file-list builders: 100 empty entries to start,
// 10 more whenever the next free index reaches a multiple of 10 beyond them.
class FileList {
 public:
  FileList() { list_.At(99); }
  void Append(NewString name) {
    if (used_ >= 100 && used_ % 10 == 0) list_.At(used_ + 9);
    list_.At(used_) = std::move(name);
    ++used_;
  }
  tEntry<NewString> Take() { return std::move(list_); }

 private:
  tEntry<NewString> list_;
  int used_ = 0;
};

}  // namespace

// --- Relative and absolute paths -------------------------------------------

NewString MakeRelativePath(const char* pathText, const char* baseText) {
  const std::string path = Text(pathText);
  const std::string base = Text(baseText);
  if (path.empty() || base.empty()) return Own("");
  if (IsAbsolute(path) != IsAbsolute(base)) return Own(path);
  const std::vector<Span> p = Components(path, "/");
  const std::vector<Span> b = Components(base, "/");
  std::size_t common = 0;
  while (common < p.size() && common < b.size() &&
         path.compare(p[common].begin, p[common].end - p[common].begin, base, b[common].begin,
                      b[common].end - b[common].begin) == 0)
    ++common;
  std::string result;
  for (std::size_t i = common; i < b.size(); ++i) result += "../";
  // The rest of the path keeps its own form from its first uncommon name on.
  if (common < p.size()) result += path.substr(p[common].begin);
  return Own(result);
}

NewString MakeAbsolutePath(const char* pathText, const char* baseText) {
  const std::string path = Text(pathText);
  const std::string base = Text(baseText);
  if (path.empty() || base.empty()) return Own("");
  if (IsAbsolute(path)) return Own(path);
  const bool absolute = IsAbsolute(base);
  std::vector<std::string> folders;
  auto add = [&](const std::string& name) {
    if (name == ".") return;
    if (name == "..") {
      if (!folders.empty() && folders.back() != "..")
        folders.pop_back();
      else if (!absolute)
        folders.push_back(name);
      // Above the root there is nothing to climb to.
      return;
    }
    folders.push_back(name);
  };
  for (const Span& s : Components(base, "/")) add(base.substr(s.begin, s.end - s.begin));
  // Stored relative names may come from a system that separates with '\'.
  for (const Span& s : Components(path, "/\\")) add(path.substr(s.begin, s.end - s.begin));
  std::string result = absolute ? "/" : "";
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (i > 0) result += '/';
    result += folders[i];
  }
  if (result.empty()) result = ".";
  return Own(result);
}

// --- Name parts ----------------------------------------------------------------

NewString StripExtension(const char* path) { return Own(Stem(Text(path))); }

NewString GetExtension(const char* pathText) {
  const std::string path = Text(pathText);
  const std::size_t dot = ExtensionDot(path);
  if (dot == std::string::npos) return NewString();
  return Own(path.substr(dot + 1));
}

std::string LowerExtension(const char* path) {
  std::string lower = GetExtension(path ? path : "").CStr();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

NewString GetDirectory(const char* pathText) {
  const std::string path = Text(pathText);
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return Own("");
  // The folder of a file in the root is the root itself.
  if (slash == 0) return Own("/");
  return Own(path.substr(0, slash));
}

NewString GetBaseName(const char* pathText) {
  const std::string path = Text(pathText);
  return Own(path.substr(NameStart(path)));
}

NewString ReplaceExtension(const char* pathText, const char* extText) {
  const std::string path = Text(pathText);
  const std::string ext = Text(extText);
  if (ext.empty()) return Own(path);
  return Own(Stem(path) + (ext[0] == '.' ? "" : ".") + ext);
}

NewString MakeFileName(const char* folderText, const char* name, const char* ext) {
  std::string result = Text(folderText);
  if (!result.empty() && result.back() != '/') result += '/';
  result += Text(name);
  if (ext) {
    result += '.';
    result += ext;
  }
  return Own(result);
}

bool StripTrailingSeparator(char* path) {
  if (!path || !path[0]) return false;
  const std::size_t n = std::strlen(path);
  if (path[n - 1] == '/' && n > 1) path[n - 1] = '\0';
  return true;
}

int RemoveChar(char* text, char c) {
  if (!text) return 0;
  char* out = text;
  int removed = 0;
  for (const char* in = text; *in; ++in) {
    if (*in == c)
      ++removed;
    else
      *out++ = *in;
  }
  *out = '\0';
  return removed;
}

// --- Numbered names ------------------------------------------------------------

int GetTrailingNumber(const char* path) {
  const std::string stem = Stem(Text(path));
  const std::size_t start = TrailingDigits(stem);
  if (start == stem.size()) return -1;
  long long value = 0;
  for (std::size_t i = start; i < stem.size(); ++i) {
    value = value * 10 + (stem[i] - '0');
    if (value > INT_MAX) return -1;
  }
  return static_cast<int>(value);
}

NewString NextNumberedFileName(const char* pathText) {
  const std::string path = Text(pathText);
  const std::size_t dot = ExtensionDot(path);
  std::string stem = path.substr(0, dot);
  const std::size_t start = TrailingDigits(stem);
  if (start == stem.size()) return Own("");
  // Decimal increment of the digit run: as wide as before, one digit more
  // when all digits were 9.
  std::size_t i = stem.size();
  while (i > start && stem[i - 1] == '9') stem[--i] = '0';
  if (i > start)
    ++stem[i - 1];
  else
    stem.insert(start, 1, '1');
  if (dot != std::string::npos) stem += path.substr(dot);
  return Own(stem);
}

NewString NumberedFileName(const char* pathText, int number, int digits, bool overwrite) {
  const std::string path = Text(pathText);
  const std::string printed = std::to_string(number);
  const std::size_t dot = ExtensionDot(path);
  if (!overwrite) {
    std::string result = Stem(path);
    if (digits > 0) {
      if (static_cast<long long>(printed.size()) > digits) return NewString();
      result.append(static_cast<std::size_t>(digits) - printed.size(), '0');
    }
    result += printed;
    result += '.';
    if (dot != std::string::npos) result += path.substr(dot + 1);
    return Own(result);
  }
  // The number replaces the end of the name; it may neither reach into the
  // folder nor before the start of the text.
  const std::size_t nameStart = NameStart(path);
  const std::size_t stemEnd = dot == std::string::npos ? path.size() : dot;
  if (printed.size() > stemEnd - nameStart) return NewString();
  std::string result = path;
  const std::size_t first = stemEnd - printed.size();
  result.replace(first, printed.size(), printed);
  for (std::size_t i = first; i > nameStart && IsDigit(result[i - 1]); --i) result[i - 1] = '0';
  return Own(result);
}

// --- File lists ------------------------------------------------------------------

tEntry<NewString> SplitFileSelection(const char* selection, NewString* folder) {
  if (!selection || !selection[0]) return tEntry<NewString>();
  FileList list;
  if (!IsFolder(selection) && !HasWildCard(selection)) {
    if (IsExistingAbsoluteFile(selection)) {
      if (folder) *folder = GetDirectory(selection);
      list.Append(NewString::Copy(selection));
    }
    return list.Take();
  }
  if (folder) *folder = NewString::Copy(selection);
  for (const char* name = selection + std::strlen(selection) + 1; *name;
       name += std::strlen(name) + 1) {
    NewString full = MakeFileName(selection, name, nullptr);
    if (IsExistingAbsoluteFile(full.Get())) list.Append(std::move(full));
  }
  return list.Take();
}

tEntry<NewString> FindFiles(char* text) {
  if (!text || !text[0]) return tEntry<NewString>();
  StripTrailingSeparator(text);
  FileList list;
  const bool wild = HasWildCard(text);
  if (!wild && !IsFolder(text)) return list.Take();
  const std::string folder = wild ? Text(GetDirectory(text).Get()) : Text(text);
  const std::string pattern = wild ? Text(GetBaseName(text).Get()) : "*";
  if (folder.empty()) return list.Take();

  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (::fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
    std::error_code statusError;
    if (!it->is_regular_file(statusError)) continue;  // folders, devices, broken links
    const NewString full = MakeFileName(folder.c_str(), name.c_str(), nullptr);
    if (IsExistingAbsoluteFile(full.Get())) names.push_back(full.Get());
  }
  // Directory order is arbitrary on POSIX file systems; a list sorted by
  // name is reproducible.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) list.Append(Own(name));
  return list.Take();
}

void ProtocolFileList(const char* head, const std::vector<std::string>& names) {
  if (names.empty()) return;
  std::string line = std::string("\n ") + (head ? head : "") + ": ";
  const std::size_t listed = std::min(names.size(), static_cast<std::size_t>(kMaxListedFiles));
  for (std::size_t i = 0; i < listed; ++i) line += (i ? ", \"" : "\"") + names[i] + "\"";
  if (names.size() > listed) line += " and " + std::to_string(names.size() - listed) + " More";
  ProtocolPrintf("%s", line.c_str());
}

// --- Discrete lines ----------------------------------------------------------------

namespace {

// Walks the line and keeps every stride-th point. The length is measured in
// 64 bits first: the ends may lie anywhere in the int range, and a line
// short enough to keep fits the walk's int arithmetic.
txVector<point> LinePoints(int x1, int y1, int x2, int y2, long long stride) {
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = std::llabs(static_cast<long long>(y2) - y1);
  const long long n = std::max(dx, dy) + 1;
  const long long count = (n + stride - 1) / stride;
  if (n > kMaxArrayLength) return txVector<point>();
  txVector<point> line(static_cast<int>(count));
  if (line.count != count) return txVector<point>();
  long long i = 0;
  int out = 0;
  WalkLine(x1, y1, x2, y2, [&](int x, int y) {
    if (i++ % stride == 0) line.data[out++] = point{x, y};
  });
  return line;
}

}  // namespace

txVector<point> BresenhamLine(int x1, int y1, int x2, int y2) {
  return LinePoints(x1, y1, x2, y2, 1);
}

txVector<point> BresenhamLineStep(int x1, int y1, int x2, int y2, int step) {
  return LinePoints(x1, y1, x2, y2, std::llabs(static_cast<long long>(step)) + 1);
}
