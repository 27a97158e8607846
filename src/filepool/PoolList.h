// The file pool without its window: which files a pool takes, its entries
// and their kinds, the summary line, the update of the entries, and the
// list file (".fpl") that stores them.
//
// An entry's name is stored relative to the folder of the pool's own list
// file (absolute only when no relative form exists) and resolved against
// that folder by every user. Names read from list files written elsewhere
// may separate folders with '\'; they are stored with '/'.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/FileTypes.h"
#include "data/OwnedTypes.h"

using PoolEntries = tEntry<poolFile>;

// The kinds of file a pool takes; every entry has one of them.
enum class PoolKind { None, Image, Data2D, Data1D, TomoInput };

// The kind a code is taken as (its variant bits ignored): 2D data without
// frequency data, an image (greyscale BMP included), 1D data but plain
// general 1D data, a tomographic input; None for everything else.
PoolKind PoolKindOf(FileTypeCode code);

// 1 when the file is an existing absolute file of a kind the pool takes,
// else 0. *type (when given) receives the full code of every existing file;
// the sizes (width and height; length and 0; shortest projection and number
// of projections) are filled when both pointers are given, and for 1D data
// when size1 is.
int GetPoolFileInfo(const char* name, FileTypeCode* type, int* size1, int* size2);

// The OR of the codes of all used entries; 0 for an empty pool.
FileTypeCode PoolTypeMask(const PoolEntries& entries);
// The first used entry whose code has a bit of mask; -1 when none.
int FindFirstOfType(const PoolEntries& entries, FileTypeCode mask);

// The absolute file of entry index, resolved against the pool folder.
NewString PoolEntryPath(const PoolEntries& entries, int index, const char* poolFolder);
// The name an entry stores for an absolute path: relative to the pool
// folder, or the path itself where it has no relative form (the pool
// folder itself).
NewString PoolEntryName(const char* path, const char* poolFolder);

// The summary line of the list: items entries listed, selected the marked
// ones (their indices); one marked entry shows its kind and sizes.
std::string PoolStatusLine(const PoolEntries& entries, int items, const std::vector<int>& selected,
                           const char* outputFolder);

// Checks every entry from the last to the first, refreshing its code and
// sizes; the entries whose files are gone or no longer taken are removed,
// in one pass, and named in one protocol line. status (when given) is told
// each file checked. True when an entry was removed.
bool UpdatePoolEntries(PoolEntries& entries, const char* poolFolder,
                       const std::function<void(const char*)>& status = nullptr);

// --- The list file ---------------------------------------------------------------------

constexpr int kPoolNameMax = 1900;
constexpr int kPoolFirstLineMax = 1999;

// Reads a list file: the tag "PO", " absolute" or " relative" on the first
// line, then one name per line (blank lines skipped, '\r' or '\n' ends a
// line). The names are stored relative to the list's folder, sizes and codes
// 0. False, with *entries untouched and the reason in *error, for a file that
// cannot be read, has no "PO" tag, names neither mode, holds a zero byte or a
// name longer than kPoolNameMax characters.
bool ReadPoolList(const char* path, PoolEntries* entries, std::string* error);

// Writes the list of a pool whose file moves from oldFolder to the folder of
// name: every entry is resolved against oldFolder and written absolute, or
// relative to the new folder. *newNames receives the names as they are to be
// stored after the move (rebased only when the folder changes; empty
// otherwise). False at the first failed write.
bool WritePoolList(FILE* file, const PoolEntries& entries, bool absolute, const char* oldFolder,
                   const char* name, std::vector<std::string>* newNames);

// The filter of the list file (that of the files a pool takes is
// GetFilePoolFilesWildcard, data/FileTypes.h).
const char* GetFilePoolWildcard();
