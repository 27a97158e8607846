/*
 * Places new projections into a tomographic input and gives them angles, turns projection names
 * into file paths against a folder and back, and tests, formats and writes the used projections.
 * SpreadNewAngles and ClickedProjectionAngle read the angles of the used projections around an
 * insert position. AddProjectionFiles takes its angles from SpreadNewAngles before it hands each
 * loaded file to InsertProjection. RebaseProjectionNames and WriteProjectionFiles first resolve a
 * stored name against a folder with ProjectionFileName, and the rebase then stores it again with
 * StoredProjectionName.
 */
#include "documents/TomoInputModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/AtomicSave.h"
#include "data/FileTypes.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"

namespace {

// The upper end of the angle range: an empty input spreads its new angles over it, and neighbour
// angles are capped at it, so an append after 150 degrees divides 150..180.
constexpr double kHalfTurn = 180.0;

}  // namespace

// A selection past the used entries counts as no selection: usedCount 5 with lastSelected 7 gives
// 5, an append, while lastSelected 2 gives 2, before the selected entry.
int TomoInsertPosition(int usedCount, int lastSelected) {
  return lastSelected >= 0 && lastSelected < usedCount ? lastSelected : usedCount;
}

// In an empty input a count of 4 gives step 45 and first 0, so the angles are 0, 45, 90 and 135.
// Between neighbours 30 and 60 with a count of 2, the step is 30 / 3 = 10 and the angles are 40
// and 50. A count below 1 leaves both fields at 0.
TomoAngleSpread SpreadNewAngles(const TomoData& data, int position, int count) {
  TomoAngleSpread spread;
  if (count < 1) return spread;
  if (data.GetUsedCount() == 0) {
    spread.step = kHalfTurn / count;
    return spread;
  }
  const tEntry<tomoProjection>& list = data.Projections();
  // Past the used projections the free entry's 360 degrees stand in.
  const double lower = position == 0 ? 0.0 : std::min(list[position - 1].angle, kHalfTurn);
  const double upper = std::min(list[position].angle, kHalfTurn);
  spread.step = (upper - lower) / (count + 1);
  spread.first = lower + spread.step;
  return spread;
}

// An append after 170 degrees gives (170 + 360) / 2 = 265, which is capped to 180. Between 40 and
// 60 it gives 50.
double ClickedProjectionAngle(const TomoData& data, int position) {
  if (data.GetUsedCount() == 0 || position == 0) return 0.0;
  const tEntry<tomoProjection>& list = data.Projections();
  return std::min((list[position - 1].angle + list[position].angle) / 2.0, kHalfTurn);
}

NewString StoredProjectionName(const char* fileName, const char* folder) {
  if (!folder || !*folder || !fileName || !*fileName) return NewString::Copy(fileName ? fileName : "");
  return MakeRelativePath(fileName, folder);
}

NewString ProjectionFileName(const char* storedName, const char* folder) {
  if (!folder || !*folder || !storedName || !*storedName)
    return NewString::Copy(storedName ? storedName : "");
  return MakeAbsolutePath(storedName, folder);
}

bool InsertProjection(TomoData& data, int position, DoubleArray& values, const char* fileName,
                      const char* folder, double angle) {
  if (values.IsEmpty()) return false;
  tEntry<tomoProjection>& list = data.Projections();
  const int before = list.Count();
  // An unchanged count after Insert counts as failure only when every entry is used or the
  // position lies at or past the end; in the other cases it is not taken as failure.
  const bool lastUsed = before > 0 && data.GetUsedCount() == before;
  list.Insert(position);
  // Insert leaves the list as it was when it cannot grow.
  if ((lastUsed || position >= before) && list.Count() == before) return false;
  tomoProjection& entry = list.At(position);
  entry.angle = angle;
  entry.name = StoredProjectionName(fileName, folder);
  // The values are moved only once the insert has held, so after a false answer the caller still
  // owns them.
  entry.data = std::move(values);
  entry.data.SetKind(Kind1DProjection);
  return true;
}

int AddProjectionFiles(TomoData& data, const std::vector<std::string>& fileNames, int position,
                       const char* folder) {
  // The spread is made for all names before any file is loaded, so the angles of skipped files
  // stay unused at the end. Three names between 0 and 90, with one skipped, get 22.5 and 45, and
  // 67.5 is left free.
  const TomoAngleSpread spread =
      SpreadNewAngles(data, position, static_cast<int>(fileNames.size()));
  int added = 0;
  for (const std::string& fileName : fileNames) {
    if ((ReadFileIdByName(fileName.c_str()) & FileCode::Data1D) == 0) continue;
    NewString name = NewString::Copy(fileName.c_str());
    DoubleArray values;
    // Only data that loaded become a projection.
    if (!values.Load(&name, nullptr) || values.IsEmpty()) continue;
    if (!InsertProjection(data, position, values, fileName.c_str(), folder,
                          spread.first + added * spread.step))
      continue;
    ++added;
    ++position;
  }
  return added;
}

std::string TomoSummaryLine(int total, int selected, const tomoProjection* single) {
  CNumericLocale locale;
  char line[160];
  if (selected == 1 && single)
    std::snprintf(line, sizeof line, " %d File(s):   %d selected   %1.5g\xC2\xB0   %d points", total,
                  selected, single->angle, single->data.Length());
  else
    std::snprintf(line, sizeof line, " %d File(s):   %d selected%30s", total, selected, "");
  return line;
}

bool AnglesEquidistant(const TomoData& data) {
  const int n = data.GetUsedCount();
  // An empty input counts as evenly spaced. With n = 4 the angles must be 0, 45, 90 and 135.
  // Because the test is negated, a NaN angle fails it too.
  if (n == 0) return true;
  const double step = kHalfTurn / n;
  for (int i = 0; i < n; ++i)
    if (!(std::fabs(data.Projections()[i].angle - i * step) <= 1e-6)) return false;
  return true;
}

bool ConfirmAngles(wxWindow* parent, const TomoData& data) {
  if (AnglesEquidistant(data)) return true;
  return ShowMessage(parent, "The Angles are not Equidistant. Should the Calculation Still Proceed?",
                     "Convolution", MessageQuestionYesNo) == AnswerYes;
}

std::vector<std::string> StoredNames(const TomoData& data) {
  std::vector<std::string> names;
  for (int i = 0; i < data.GetUsedCount(); ++i) {
    const NewString& name = data.Projections()[i].name;
    names.push_back(name.IsNull() ? std::string() : name.CStr());
  }
  return names;
}

void RestoreNames(TomoData& data, const std::vector<std::string>& names) {
  const int n = std::min(data.GetUsedCount(), static_cast<int>(names.size()));
  for (int i = 0; i < n; ++i)
    data.Projections()[i].name = NewString::Copy(names[static_cast<std::size_t>(i)].c_str());
}

bool RebaseProjectionNames(TomoData& data, const char* oldFolder, const char* newFolder) {
  const std::string from = oldFolder ? oldFolder : "";
  const std::string to = newFolder ? newFolder : "";
  // Null folders count as empty, so two missing folders are equal and no name is rebased. True
  // means only that the folders differed.
  if (from == to) return false;
  for (int i = 0; i < data.GetUsedCount(); ++i) {
    NewString& name = data.Projections()[i].name;
    if (name.IsEmptyText()) continue;
    const NewString file = ProjectionFileName(name.CStr(), from.c_str());
    name = StoredProjectionName(file.CStr(), to.c_str());
  }
  return true;
}

bool WriteProjectionFiles(const TomoData& data, const char* folder, std::string* error) {
  for (int i = 0; i < data.GetUsedCount(); ++i) {
    const tomoProjection& projection = data.Projections()[i];
    const NewString file = ProjectionFileName(projection.name.CStr(), folder);
    std::string reason;
    const bool written = SaveFileAtomically(
        file.CStr(),
        [&projection](FILE* f) { return projection.data.Write(f, FileCode::Binary, nullptr); },
        &reason);
    if (!written) {
      if (error) *error = std::string(file.CStr()) + ": " + reason;
      return false;
    }
  }
  return true;
}
