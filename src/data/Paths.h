// Paths and file names: relative and absolute forms, name parts, numbered
// result names, file lists, and the discrete line of masks and profiles.
//
// Paths are POSIX: '/' separates folders and an absolute path begins with
// '/'. A '\' is an ordinary name character, except in the relative path
// that MakeAbsolutePath resolves: such paths come from list files, which may
// have been written on a system that separates folders with '\'.
//
// Every function that returns a text returns a new owned text; a null text
// argument counts as the empty text. None of them keeps state.
#pragma once

#include <string>
#include <vector>

#include "data/NumericUtils.h"
#include "data/OwnedTypes.h"

// --- Relative and absolute paths -------------------------------------------

// The path relative to the base folder: one "../" for every folder of the
// base below the part the two share, then the rest of the path. "" for an
// empty path or base; a copy of the path when only one of them is absolute.
NewString MakeRelativePath(const char* path, const char* base);
// The inverse: the path resolved against the base folder, component by
// component ("." is skipped, ".." drops the last folder but never climbs
// above the root). "" for an empty path or base; an absolute path is
// returned unchanged.
NewString MakeAbsolutePath(const char* path, const char* base);

// --- Name parts ----------------------------------------------------------------
// The extension of a name is the text after the last '.' that follows the
// last '/' (a '.' inside a folder name starts no extension).

// The path without its extension and the '.' before it.
NewString StripExtension(const char* path);
// The extension without the '.'; no text (IsNull) when the name has none.
NewString GetExtension(const char* path);
// The extension in lower case, as the writers that go by it compare it; ""
// when the name has none (or is null).
std::string LowerExtension(const char* path);
// The part before the last '/' without it; "/" for a file in the root
// folder, "" when there is no '/'.
NewString GetDirectory(const char* path);
// The part after the last '/' (extension kept); the whole path when there is
// no '/'.
NewString GetBaseName(const char* path);
// A copy of the path when ext is empty; otherwise the path without its
// extension followed by ext, with a '.' in between unless ext begins with one.
NewString ReplaceExtension(const char* path, const char* ext);
// folder, '/' (unless the folder is empty or ends in '/'), name, and, when
// ext is not null, '.' and ext (an empty ext leaves a trailing '.').
NewString MakeFileName(const char* folder, const char* name, const char* ext);
// Removes one trailing '/' in place (the root "/" itself stays); false only
// for a null or empty path.
bool StripTrailingSeparator(char* path);
// Removes every c from the text in place; answers how many were removed.
int RemoveChar(char* text, char c);

// --- Numbered names ------------------------------------------------------------

// The run of decimal digits at the end of the name without extension; -1
// when there is none or it exceeds the int range.
int GetTrailingNumber(const char* path);
// The name with its trailing number increased by one, keeping at least as
// many digits (img09 -> img10, img99 -> img100), extension kept; "" when the
// name without extension ends in no digit.
NewString NextNumberedFileName(const char* path);
// overwrite false: the name without extension, the number padded with zeros
// to digits places (no padding for digits <= 0), '.', the extension; no text
// when the number is wider than digits.
// overwrite true: the number overwrites the last characters of the name
// before its extension, and the digits left of it become '0'
// (img0123.pic, 7 -> img0007.pic); no text when the number is longer than
// the name without extension and folder.
NewString NumberedFileName(const char* path, int number, int digits, bool overwrite);

// --- File lists ------------------------------------------------------------------
// Both lists hold at least 100 entries, the used ones first; callers read
// GetUsedCount().

// The answer of the multiple-selection file selector as full file names.
// The answer is either one file name or a folder followed by its file names,
// each ending in a zero byte, with an empty name (a second zero byte) at the
// end. Only existing absolute files are listed. folder (when given) receives
// the folder of the selection.
tEntry<NewString> SplitFileSelection(const char* selection, NewString* folder);
// The existing files of a folder, or of a pattern with the wild cards '*'
// and '?' in its last component, sorted by name. Names beginning with '.'
// match only a pattern that begins with '.'. A trailing '/' is removed from
// the caller's text.
tEntry<NewString> FindFiles(char* text);

// Writes one protocol line that names files a command passed over: "\n ",
// the head, ": " and the names in double quotes, separated by ", "; beyond
// kMaxListedFiles names, how many more there are. Nothing for no names.
constexpr int kMaxListedFiles = 100;
void ProtocolFileList(const char* head, const std::vector<std::string>& names);

// --- Discrete lines ----------------------------------------------------------------

// The discrete line from (x1, y1) to (x2, y2), both ends included,
// max(|dx|, |dy|) + 1 points; empty (count 0) when memory is short or the
// line is longer than the longest 1D data.
txVector<point> BresenhamLine(int x1, int y1, int x2, int y2);
// Every (|step| + 1)-th point of the same line, starting with the first.
txVector<point> BresenhamLineStep(int x1, int y1, int x2, int y2, int step);
