// Saving a file without ever losing the old one.
//
// A save writes a temporary file beside the target (same folder, so the
// final rename cannot cross file systems), flushes it to disk, checks that
// closing it reported no error, and only then renames it over the target.
// Whatever fails on the way — the writer, a full disk seen at flush or
// close, a folder that cannot be written, the rename — the temporary file
// is removed and the old file keeps its bytes.
//
// A save that is killed cannot remove its temporary file. The temporary is
// named ".<target name>.phax-saving-<n>", n a small number that lets
// several saves of one target run at once, and it is locked (flock) for
// as long as its save runs, so the next save of the same target recognises
// the temporaries that no running save holds and removes them. (Should all
// the numbers be held by running saves, a further one takes six random
// characters in place of the number, and is not looked for later.)
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Writes a file through writer, which answers whether it wrote everything.
// True only when the new file is in place. On false, *error (when given)
// holds a one-line English reason that names the step that failed, for a
// message box or the protocol.
bool SaveFileAtomically(const char* path, const std::function<bool(FILE*)>& writer,
                        std::string* error = nullptr);

// The file that a save under path replaces or creates, as one spelling for
// comparisons: the real path of an existing file (links followed, "." and
// ".." resolved), else the real path of its folder and the name; the path as
// given when its folder does not exist either.
std::string SaveTargetPath(const char* path);

// The text between the target's name and the number of a save's temporary
// file.
constexpr const char* kSaveTemporaryMark = ".phax-saving-";
