/*
 * Decides which files a file pool takes and keeps its entries. PoolKindOf maps a type code to a
 * pool kind, and GetPoolFileInfo reads the matching header for the sizes. UpdatePoolEntries uses
 * that to refresh every entry and drop the ones no longer usable. Entry names are kept relative to
 * a pool folder and turned back into absolute paths with PoolEntryPath before any file is touched.
 * ReadPoolList and WritePoolList convert the entries to and from the list file: a "PO" tag, a mode
 * line and one name per line, with names rebased when the list lands in another folder.
 * PoolStatusLine builds the one-line summary of the list.
 */
#include "filepool/PoolList.h"

#include <algorithm>
#include <cstring>

#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/ImageFiles.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "data/TomoData.h"

namespace {

// The format variant bits, which PoolKindOf clears so that a binary file and an ASCII file of one
// kind map to the same pool kind.
constexpr FileTypeCode kVariantBits = FileCode::Binary | FileCode::Ascii;
// Frequency data of a 2D FFT: never a pool entry.
constexpr FileTypeCode kFrequencyBit = 0x2000;

// Fills up to three integers into a line of at most 159 characters, cutting longer text, then
// appends suffix uncut. A format with fewer conversions ignores the extra arguments.
std::string Format(const char* format, int a, int b, int c, const std::string& suffix) {
  char line[160];
  std::snprintf(line, sizeof line, format, a, b, c);
  return line + suffix;
}

}  // namespace

PoolKind PoolKindOf(FileTypeCode code) {
  const FileTypeCode kind = code & ~kVariantBits;
  // The tests run in this order, so a code carrying several kind bits takes the first kind that
  // matches. 2D frequency data skips this test and is judged by the later ones.
  if ((kind & FileCode::Data2D) && !(kind & kFrequencyBit)) return PoolKind::Data2D;
  if (kind & FileCode::Image) return PoolKind::Image;
  // Only a code exactly equal to Kind1DGeneral is refused here; other codes with the 1D bit are
  // taken.
  if ((kind & FileCode::Data1D) && kind != Kind1DGeneral) return PoolKind::Data1D;
  if (kind & FileCode::TomoInput) return PoolKind::TomoInput;
  return PoolKind::None;
}

int GetPoolFileInfo(const char* name, FileTypeCode* type, int* size1, int* size2) {
  // Missing or relative names fail before anything is read, and *type is then left untouched.
  if (!IsExistingAbsoluteFile(name)) return 0;
  const FileTypeCode code = ReadImageFileIdByName(name);
  if (type) *type = code;
  const bool sizes = size1 && size2;
  // The sizes are always read: the header checks that come with them decide
  // whether the loader can take the file, whoever asks.
  int width = 0, height = 0;
  FileTypeCode read = 0;
  // The header reader follows the kind; the 1D reader gives only a length, so height keeps its 0.
  switch (PoolKindOf(code)) {
    case PoolKind::Data2D:
      read = ReadDoubleFieldFileInfo(name, &width, &height);
      break;
    case PoolKind::Image:
      read = ReadImageFileInfo(name, &width, &height);
      break;
    case PoolKind::Data1D:
      read = ReadDoubleArrayFileInfo(name, &width);
      break;
    case PoolKind::TomoInput:
      read = ReadTomoDataFileInfo(name, &width, &height);
      break;
    case PoolKind::None:
      return 0;
  }
  // A file whose header cannot be read is no file the pool can work on.
  if (read == 0) return 0;
  // For example, a 1D file of length 500 asked with size2 null gets *size1 = 500, while a 2D file
  // asked the same way gets nothing written.
  if (sizes || (size1 && PoolKindOf(code) == PoolKind::Data1D)) {
    if (size1) *size1 = width;
    if (size2) *size2 = PoolKindOf(code) == PoolKind::Data1D ? 0 : height;
  }
  return 1;
}

FileTypeCode PoolTypeMask(const PoolEntries& entries) {
  FileTypeCode mask = 0;
  const int n = entries.GetUsedCount();
  // Only used entries, up to GetUsedCount, contribute to the mask.
  for (int i = 0; i < n; ++i) mask |= entries[i].type;
  return mask;
}

int FindFirstOfType(const PoolEntries& entries, FileTypeCode mask) {
  const int n = entries.GetUsedCount();
  for (int i = 0; i < n; ++i)
    if (entries[i].type & mask) return i;
  return -1;
}

NewString PoolEntryPath(const PoolEntries& entries, int index, const char* poolFolder) {
  // index must name a used entry; its stored name is resolved against poolFolder.
  return MakeAbsolutePath(entries[index].name.CStr(), poolFolder);
}

NewString PoolEntryName(const char* path, const char* poolFolder) {
  NewString name = MakeRelativePath(path, poolFolder);
  // The pool folder itself has no relative name: it keeps its path.
  if (name.IsEmptyText()) name = NewString::Copy(path);
  return name;
}

std::string PoolStatusLine(const PoolEntries& entries, int items, const std::vector<int>& selected,
                           const char* outputFolder) {
  std::string suffix;
  // A null or empty output folder adds nothing to the line.
  if (outputFolder && *outputFolder) {
    char text[kPoolNameMax + 40];
    // %.1900s caps the folder at kPoolNameMax characters, so the label, the quotes and the folder
    // still fit the kPoolNameMax + 40 buffer.
    std::snprintf(text, sizeof text, "    Output Folder: \"%.1900s\"", outputFolder);
    suffix = text;
  }
  const int s = static_cast<int>(selected.size());
  // Kind and sizes are shown only for a single mark, tested as 1D, 2D, image, then tomography.
  // Example: 12 items with one marked 640x480 image give " 12 File(s):   Image   (640x480)". The
  // selected indices must be valid entries.
  if (s == 1) {
    const poolFile& e = entries[selected.front()];
    if (e.type & FileCode::Data1D)
      return Format(" %d File(s):   1D-Data   (Length: %d)", items, e.size1, 0, suffix);
    if (e.type & FileCode::Data2D)
      return Format(" %d File(s):   2D-Data   (%dx%d)", items, e.size1, e.size2, suffix);
    if (e.type & FileCode::Image)
      return Format(" %d File(s):   Image   (%dx%d)", items, e.size1, e.size2, suffix);
    if (e.type & FileCode::TomoInput)
      return Format(" %d File(s):   Tomography   (Dimension: %d  Projections: %d)", items,
                    e.size1, e.size2, suffix);
  }
  // Several marks, no mark, or one entry of no listed kind end here, e.g. " 12 File(s):   3
  // selected".
  return Format(" %d File(s):   %d selected", items, s, 0, suffix);
}

bool UpdatePoolEntries(PoolEntries& entries, const char* poolFolder,
                       const std::function<void(const char*)>& status) {
  const int n = entries.GetUsedCount();
  std::vector<char> gone(static_cast<std::size_t>(n), 0);
  std::vector<std::string> removed;
  // Entries are only flagged inside the loop, so every index stays valid until the single erase
  // afterwards. Walking backwards collects the removed paths in reverse order.
  for (int i = n - 1; i >= 0; --i) {
    const NewString path = PoolEntryPath(entries, i, poolFolder);
    // status hears each absolute path before its file is examined.
    if (status) status(path.CStr());
    poolFile& e = entries[i];
    FileTypeCode code = 0;
    int size1 = 0, size2 = 0;
    // A usable file gets its code and sizes refreshed; any other entry is flagged for removal.
    if (GetPoolFileInfo(path.CStr(), &code, &size1, &size2)) {
      e.type = code;
      e.size1 = size1;
      e.size2 = size2;
    } else {
      gone[static_cast<std::size_t>(i)] = 1;
      removed.emplace_back(path.CStr());
    }
  }
  // With nothing removed, the refreshed entries stay and no protocol line is written.
  if (removed.empty()) return false;
  // The i < n guard keeps any index beyond the checked count in the list.
  entries.EraseWhere([&](int i) { return i < n && gone[static_cast<std::size_t>(i)]; });
  // The user learns what left the pool, in list order.
  std::reverse(removed.begin(), removed.end());
  char head[80];
  std::snprintf(head, sizeof head, "%d File(s) Removed From File Pool (Missing or not Usable)",
                static_cast<int>(removed.size()));
  ProtocolFileList(head, removed);
  return true;
}

// --- The list file ------------------------------------------------------------------------

bool ReadPoolList(const char* path, PoolEntries* entries, std::string* error) {
  // Every failure passes through here, so *entries keeps its old content and *error, when given,
  // receives the reason.
  auto refuse = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  FilePtr file(path, "rb");
  if (!file.Get()) return refuse("The file cannot be opened.");
  if (ThisFileReadId(file.Get()) != FileCode::FilePoolList)
    return refuse("The file is no file-pool list (its tag is not \"PO\").");
  // The first line: the mode of the names.
  std::string first;
  int c = 0;
  // The mode line ends at '\n', '\r' or end of file. c keeps that terminator for the name loop, so
  // a file ending right after the mode yields an empty list.
  while ((c = std::fgetc(file.Get())) != EOF && c != '\n' && c != '\r') {
    if (c == '\0') return refuse("The file holds binary data.");
    if (static_cast<int>(first.size()) >= kPoolFirstLineMax)
      return refuse("The first line of the list is too long.");
    first += static_cast<char>(c);
  }
  bool absolute = false;
  // "absolute" is looked for first, so a line naming both modes reads as absolute.
  if (first.find("absolute") != std::string::npos)
    absolute = true;
  else if (first.find("relative") == std::string::npos)
    return refuse("The first line names neither \"absolute\" nor \"relative\" file names.");
  const NewString folder = GetDirectory(path);
  PoolEntries list;
  list.At(49);
  int count = 0;
  std::string name;
  // Turns the collected characters into one entry. Backslashes become '/', the entry is reset to
  // code and sizes 0, and an absolute name is rebased relative to the list's folder.
  auto store = [&]() {
    for (char& ch : name)
      if (ch == '\\') ch = '/';
    poolFile& e = list.At(count);
    if (list.Count() <= count) return false;
    ++count;
    e = poolFile();
    e.name = absolute ? PoolEntryName(name.c_str(), folder.CStr()) : NewString::Copy(name.c_str());
    name.clear();
    return true;
  };
  while (c != EOF) {
    c = std::fgetc(file.Get());
    // End of file also closes a pending name, so a last line without a line break still counts.
    // Empty names, such as the one between the '\r' and '\n' of a CRLF pair, are skipped.
    if (c == EOF || c == '\n' || c == '\r') {
      if (!name.empty() && !store()) return refuse("The list is too long for the memory.");
      continue;
    }
    if (c == '\0') return refuse("The file holds binary data.");
    // A name may reach exactly kPoolNameMax characters; one more character is refused.
    if (static_cast<int>(name.size()) >= kPoolNameMax)
      return refuse("A file name of the list is longer than 1900 characters.");
    name += static_cast<char>(c);
  }
  // A read error ends the loop just like end of file, so it is told apart here, before the entries
  // are replaced.
  if (std::ferror(file.Get())) return refuse("The file cannot be read.");
  *entries = std::move(list);
  return true;
}

bool WritePoolList(FILE* file, const PoolEntries& entries, bool absolute, const char* oldFolder,
                   const char* name, std::vector<std::string>* newNames) {
  // newNames is cleared first, so after a failure it holds at most the names written so far.
  if (newNames) newNames->clear();
  if (!file || !ThisFileWriteId(file, FileCode::FilePoolList)) return false;
  // The mode follows the tag without a line break. Each name below brings its own leading '\n', so
  // the file ends without one, which ReadPoolList accepts.
  if (std::fputs(absolute ? " absolute" : " relative", file) == EOF) return false;
  const NewString newFolder = GetDirectory(name);
  // A null oldFolder compares as an empty string. When the folders match, names are written as
  // stored and newNames stays empty.
  const bool same = std::strcmp(oldFolder ? oldFolder : "", newFolder.CStr()) == 0;
  const int n = entries.GetUsedCount();
  for (int i = 0; i < n; ++i) {
    const NewString path = MakeAbsolutePath(entries[i].name.CStr(), oldFolder);
    std::string stored = entries[i].name.CStr();
    if (!same) stored = PoolEntryName(path.CStr(), newFolder.CStr()).CStr();
    if (!same && newNames) newNames->push_back(stored);
    // Absolute mode writes the resolved path, relative mode the rebased name. When the folder
    // changes, newNames is filled in either mode.
    if (std::fprintf(file, "\n%s", absolute ? path.CStr() : stored.c_str()) < 0) return false;
  }
  // Buffered write errors surface here even when every fprintf reported success.
  return std::ferror(file) == 0;
}

// Description and pattern are separated by '|', the form a file-dialog filter takes.
const char* GetFilePoolWildcard() { return "File Pool (*.fpl)|*.fpl"; }
