// The pool's list commands without the window: where added files go, which
// entries are removed, sorted or extracted into a new pool, and the copies
// of Change File Counters. The window (src/windows/FilePoolWindow.h) asks
// the user and shows the results.
#pragma once

#include <string>
#include <vector>

#include "filepool/BatchRun.h"

// New entries go before the first selected entry, or after the used ones.
int PoolInsertPosition(int usedCount, const std::vector<int>& selected);

// Inserts, from position on and in order, every file among the names that a
// pool takes, with its code, sizes and name relative to the pool folder, in
// one shift of the entries behind it; the others are passed over and named
// in one protocol line. Answers how many were added.
int AddPoolFiles(PoolEntries& entries, const std::vector<std::string>& names, int position,
                 const char* poolFolder);

// Removes the entries of the indices (any order, each counted before the
// removals) in one pass.
void RemovePoolEntries(PoolEntries& entries, const std::vector<int>& selected);

// Sorts by stored name, byte by byte: with two or more selected, the range
// from the first to the last selected (unselected ones between included);
// with one, from it to the end; with none, every entry.
void SortPoolEntries(PoolEntries& entries, const std::vector<int>& selected);

// Copies of the selected entries (ascending), or of all when none is
// selected, whose code has a bit of mask (mask 0: every entry).
PoolEntries ExtractPoolEntries(const PoolEntries& entries, std::vector<int> selected,
                               FileTypeCode mask);
// Copies of the entries 0, step, 2 step, ...; none for a step below 1.
PoolEntries EveryIthPoolEntry(const PoolEntries& entries, int step);

// Opens the copies as a new pool named stem and the next counter value in
// the pool folder; nothing when there are none.
void ShowExtractedPool(BatchHost& host, const char* stem, PoolEntries& copies);

// Change File Counters: every image, 1D and 2D file copied under its name
// with the trailing number shifted by delta (into the output folder when
// the pool has one), as a new pool "NewCounter<N>". Without an output folder
// the user is asked first whether to go on.
void ChangeFileCounters(BatchHost& host, int delta);
