// The tomographic input window without a display: where added projections
// go and which angles they get, the names stored relative to the window's
// file, their rebasing when the file moves to another folder, the summary
// line, the test of evenly spaced angles before a convolution, and the files
// of interpolated projections.
//
// The projection names are stored relative to the folder of the window's
// file (absolute when that folder is unknown) and resolved against it.
#pragma once

#include <string>
#include <vector>

#include "data/TomoData.h"

class wxWindow;

// The place of new projections: before the last selected entry, or after
// the used ones when nothing is selected (lastSelected < 0).
int TomoInsertPosition(int usedCount, int lastSelected);

// The angles of count projections added at position: the first and the
// step between them. Into an empty input they spread over 180 degrees from
// 0; otherwise they divide the gap between the neighbours around position
// (the angle before it, or 0 at the front; the angle at it, or 180 when
// appending; both at most 180) into count + 1 equal steps.
struct TomoAngleSpread {
  double first = 0.0;
  double step = 0.0;
};
TomoAngleSpread SpreadNewAngles(const TomoData& data, int position, int count);

// The angle of one projection clicked in at position: 0 into an empty input
// or at the front, else the mean of its neighbours' angles (the free angle
// 360 when appending), at most 180.
double ClickedProjectionAngle(const TomoData& data, int position);

// The name of a file as the input stores it: relative to the folder, or the
// name itself when the folder is empty.
NewString StoredProjectionName(const char* fileName, const char* folder);
// The file a stored name stands for.
NewString ProjectionFileName(const char* storedName, const char* folder);

// Inserts a projection at position with the values (taken over; they become
// a tomographic projection), the stored form of the name and the angle.
// False, with nothing changed, for values that are not OK or when the list
// cannot grow.
bool InsertProjection(TomoData& data, int position, DoubleArray& values, const char* fileName,
                      const char* folder, double angle);

// Adds the files of 1D data among the names (others are passed over) at the
// position from SpreadNewAngles for all the names: the k-th file added gets
// first + (k - 1) step. A file whose data cannot be loaded is not added (the
// checked open has told the user why). Answers how many were added.
int AddProjectionFiles(TomoData& data, const std::vector<std::string>& fileNames, int position,
                       const char* folder);

// The summary line of a list of total entries with selected marked, the one
// selected projection given when exactly one is.
std::string TomoSummaryLine(int total, int selected, const tomoProjection* single);

// True when projection i lies at i 180 / n degrees (within 1e-6) for every
// used projection: the convolution takes them at those angles.
bool AnglesEquidistant(const TomoData& data);
// Before a convolution: when the angles are not evenly spaced, asks once
// (under "Convolution") whether to go on. True to go on.
bool ConfirmAngles(wxWindow* parent, const TomoData& data);

// The names as they are stored now, and their rebasing from one folder to
// another (every name resolved against the old folder and made relative to
// the new one). Nothing changes when the folders are equal.
std::vector<std::string> StoredNames(const TomoData& data);
void RestoreNames(TomoData& data, const std::vector<std::string>& names);
bool RebaseProjectionNames(TomoData& data, const char* oldFolder, const char* newFolder);

// Writes every used projection of the interpolated input as a projection
// file under its name resolved against the folder (the old file of that name
// replaced only when the new one is complete). False at the first failure,
// with its reason.
bool WriteProjectionFiles(const TomoData& data, const char* folder, std::string* error);
