// Saving a file without ever losing the old one.
//
// A save writes a temporary file beside the target (same folder, so the
// final rename cannot cross file systems), flushes it to disk, checks that
// closing it reported no error, and only then renames it over the target.
// Whatever fails on the way — the writer, a full disk seen at flush or
// close, a folder that cannot be written, the rename — the temporary file
// is removed and the old file keeps its bytes.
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
