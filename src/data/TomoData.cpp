#include "data/MathConstants.h"
#include "data/TomoData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "data/AtomicSave.h"
#include "data/DataFileIO.h"
#include "data/Numbers.h"
#include "data/Services.h"

namespace {

constexpr int kMaxTitleLength = 1024;
constexpr int kMaxNameLength = 2048;
// The fewest bytes one projection takes in a file: an empty name line, an
// angle of one character (text) and a length header "1\n" with one value.
constexpr long long kMinBytesPerProjection = 1 + 1 + 2 + 8;

int tomoFilterIndex = 0;

// Skips the rest of the line and its line feed; false when the file ends first.
bool FinishLine(FILE* file) {
  int c;
  while ((c = std::getc(file)) != EOF && c != '\n') {
  }
  return c == '\n';
}

// The header after the tag: the minimum length and the projection count,
// separated by header separators, then the rest of the line. The count must
// be at least 1 and no more than the rest of the file can hold.
bool ReadTomoHeader(FILE* file, int* length, int* count) {
  SkipHeaderSeparators(file);
  if (!ReadHeaderInteger(file, length)) return false;
  if (SkipHeaderSeparators(file) < 1) return false;
  if (!ReadHeaderInteger(file, count) || !FinishLine(file)) return false;
  if (*count < 1) return false;
  const long long remaining = RemainingBytes(file);
  return remaining < 0 || *count <= remaining / kMinBytesPerProjection;
}

// The rest of a line up to its line feed (consumed), of which the first
// keep (at most kMaxNameLength) characters are kept in *text (when given);
// false when the file ends first, or, when refuseLonger, when the line
// holds more than keep characters.
bool ReadLine(FILE* file, int keep, bool refuseLonger, NewString* text) {
  char buffer[kMaxNameLength + 1];
  int n = 0;
  int c;
  while ((c = std::getc(file)) != EOF && c != '\n') {
    if (n == keep) {
      if (refuseLonger) return false;
      continue;
    }
    buffer[n++] = static_cast<char>(c);
  }
  buffer[n] = '\0';
  if (c != '\n') return false;
  if (!text) return true;
  *text = NewString::Copy(buffer);
  return !text->IsNull();
}

bool ReadAngle(FILE* file, TomoAngleForm form, double* angle) {
  if (form == TomoAngleForm::Binary) {
    if (!ReadItems(angle, file, 1)) return false;
    if (MustSwapBytesOnRead()) *angle = SwapBytes64(*angle);
  } else if (!ReadAsciiValue(file, angle)) {
    return false;
  }
  return std::isfinite(*angle);
}

// The angle as "%.16g", or with 17 digits when 16 would not read back as
// the same double.
bool WriteAngleText(FILE* file, double angle) {
  char text[40];
  std::snprintf(text, sizeof text, "%.16g", angle);
  if (CLocaleAtof(text) != angle) std::snprintf(text, sizeof text, "%.17g", angle);
  return std::fprintf(file, "%s\n", text) > 0;
}

// What a ".tom" file holds, read from the start of the stream: the number
// of projections and the length of the shortest. The loader passes the list
// and the title to fill; the probe passes neither and steps over the names
// and values. Both take the one road through the file, so that the probe
// accepts exactly the files that load, with the sizes they load with. The
// header's first number is not used: the lengths are those of the
// projections. The list grows as the file delivers projections (the count
// is bounded by the bytes present), so a file that announces more than it
// holds costs no more than its size.
bool ParseTomoFile(FILE* file, TomoAngleForm form, tEntry<tomoProjection>* list, NewString* title,
                   int* minimumLength, int* count) {
  if (!file || ThisFileReadId(file) != FileCode::TomoInputFile) return false;
  int headerLength = 0;
  int n = 0;
  if (!ReadTomoHeader(file, &headerLength, &n)) return false;
  if (!ReadLine(file, kMaxTitleLength, false, title)) return false;
  for (int i = 0; i < n; ++i) {
    NewString* name = nullptr;
    if (list) {
      name = &list->At(i).name;
      // A growth that fails refuses the file.
      if (list->Count() <= i) return false;
    }
    if (!ReadLine(file, kMaxNameLength, true, name)) return false;
    if (name) std::replace(name->Ptr(), name->Ptr() + std::strlen(name->Get()), '\\', '/');
  }
  int minimum = 0;
  for (int i = 0; i < n; ++i) {
    double angle = 0.0;
    int length = 0;
    if (list) {
      tomoProjection& entry = list->At(i);
      if (!ReadAngle(file, form, &entry.angle)) return false;
      if (!entry.data.ReadRaw(file) || !entry.data.IsOk()) return false;
      length = entry.data.Length();
    } else if (!ReadAngle(file, form, &angle) || !DoubleArray::SkipRaw(file, &length)) {
      return false;
    }
    minimum = i == 0 ? length : std::min(minimum, length);
  }
  if (minimumLength) *minimumLength = minimum;
  if (count) *count = n;
  return true;
}

}  // namespace

// --- Projections ---------------------------------------------------------------

bool EntryTraits<tomoProjection>::IsUsed(const tomoProjection& e, const tomoProjection& def) {
  return !(e.angle == def.angle) || e.name != def.name || e.data.Length() != def.data.Length();
}

bool EntryTraits<tomoProjection>::Less(const tomoProjection& a, const tomoProjection& b) {
  if (a.angle == MaxMarker || b.angle == MaxMarker) return a.name < b.name;
  return a.angle < b.angle;
}

// --- Data set ------------------------------------------------------------------------

void TomoData::AdoptProjections(tEntry<tomoProjection>& list) {
  SetProjections(list);
  title_ = NewString::Copy("");
}

void TomoData::TakeFrom(TomoData& source) {
  if (this == &source) return;
  projections_ = std::move(source.projections_);
  title_ = std::move(source.title_);
}

int TomoData::GetMinimumLength() const {
  const int n = GetUsedCount();
  if (n < 1) return 0;
  const tEntry<tomoProjection>& list = projections_;
  int minimum = list[0].data.Length();
  for (int i = 1; i < n; ++i) minimum = std::min(minimum, list[i].data.Length());
  return minimum;
}

DoubleField TomoData::GetProjectionField(int width, int count) const {
  if (width < 1 || count < 1 || count > GetUsedCount() || width > GetMinimumLength())
    return DoubleField();
  DoubleField field(width, count, true);
  if (!field.IsOk()) return field;
  const tEntry<tomoProjection>& list = projections_;
  for (int i = 0; i < count; ++i) {
    const DoubleArray& data = list[i].data;
    const int start = (data.Length() - width) / 2;
    std::copy_n(data.Data() + start, width, field[i]);
  }
  return field;
}

DoubleArray TomoData::AnglesInRadians(int count) const {
  DoubleArray angles(count, false);
  if (!angles.IsOk()) return angles;
  const tEntry<tomoProjection>& list = projections_;
  for (int i = 0; i < count; ++i) angles.Data()[i] = list[i].angle * (kPi / 180.0);
  return angles;
}

void TomoData::SpreadAnglesEvenly() {
  const int n = GetUsedCount();
  if (n == 0) return;
  for (int i = 0; i < n; ++i) projections_[i].angle = MaxMarker;
  projections_.Sort(0, n - 1);
  double angle = 0.0;
  for (int i = 0; i < n; ++i) {
    projections_[i].angle = angle;
    angle += 180.0 / n;
  }
}

// --- Files ---------------------------------------------------------------------------

bool TomoData::Load(NewString* fileName) {
  FilePtr file(OpenFileCheck(nullptr, fileName, &tomoFilterIndex, TomographicInputFilter(), "rb",
                             nullptr));
  if (!file.Get()) {
    Clear();
    return false;
  }
  if (Read(file.Get(), IsBinaryHeaderMode() ? TomoAngleForm::Binary : TomoAngleForm::Text))
    return true;
  if (fileName) *fileName = NewString();
  return false;
}

bool TomoData::Read(FILE* file, TomoAngleForm form) {
  NewString title;
  tEntry<tomoProjection> list;
  if (!ParseTomoFile(file, form, &list, &title, nullptr, nullptr)) return false;
  projections_ = std::move(list);
  title_ = std::move(title);
  return true;
}

bool TomoData::Write(FILE* file) const {
  return Write(file, IsBinaryHeaderMode() ? TomoAngleForm::Binary : TomoAngleForm::Text);
}

bool TomoData::Write(FILE* file, TomoAngleForm form) const {
  const int n = GetUsedCount();
  const int length = GetMinimumLength();
  if (!file || !IsOk() || n < 1 || length < 1) return false;
  if (!ThisFileWriteId(file, FileCode::TomoInputFile)) return false;
  if (std::fprintf(file, " %d %d\n", length, n) < 0) return false;
  if (std::fprintf(file, "%.1024s\n", title_.CStr()) < 0) return false;
  const tEntry<tomoProjection>& list = projections_;
  for (int i = 0; i < n; ++i)
    if (std::fprintf(file, "%.2048s\n", list[i].name.CStr()) < 0) return false;
  for (int i = 0; i < n; ++i) {
    const double angle = list[i].angle;
    const bool written = form == TomoAngleForm::Binary
                             ? WriteDoubles(file, &angle, 1, MustSwapBytesOnSave())
                             : WriteAngleText(file, angle);
    if (!written || !list[i].data.WriteRaw(file)) return false;
  }
  return std::ferror(file) == 0;
}

bool TomoData::Save(const char* fileName, std::string* error) const {
  if (!IsOk()) {
    if (error) *error = "No projections to save";
    return false;
  }
  return SaveFileAtomically(fileName, [this](FILE* file) { return Write(file); }, error);
}

TomoData TomoDataFromRows(const DoubleField& values, const double* radians,
                          const char* namePrefix, const char* title) {
  TomoData result;
  tEntry<tomoProjection> list;
  for (int i = 0; i < values.Height(); ++i) {
    tomoProjection& entry = list.At(i);
    if (list.Count() <= i) return result;
    char name[kMaxNameLength + 1];
    std::snprintf(name, sizeof name, "%.2000s%04d.pjn", namePrefix, i);
    entry.name = NewString::Copy(name);
    entry.angle = radians[i] / (kPi / 180.0);
    entry.data = values.GetRowData(i);
    if (entry.name.IsNull() || !entry.data.SetKind(Kind1DProjection)) return result;
  }
  result.SetProjections(list);
  result.SetTitle(title);
  return result;
}

const char* TomographicInputFilter() { return "Tomographic Input (*.tom)|*.tom"; }

const char* TomographicInputSaveFilter(const TomoData& data) {
  return data.IsOk() ? TomographicInputFilter() : nullptr;
}

FileTypeCode ReadTomoDataFileInfo(const char* fileName, int* length, int* count) {
  int dummyLength = 0;
  int dummyCount = 0;
  if (!length) length = &dummyLength;
  if (!count) count = &dummyCount;
  *length = 0;
  *count = 0;
  // A copy of the name: a null name is the empty text, which the checked
  // open refuses instead of asking with the selector.
  NewString name = NewString::Copy(fileName);
  FilePtr file(
      OpenFileCheck(nullptr, &name, &tomoFilterIndex, TomographicInputFilter(), "rb", nullptr));
  int l = 0;
  int n = 0;
  const TomoAngleForm form = IsBinaryHeaderMode() ? TomoAngleForm::Binary : TomoAngleForm::Text;
  if (!ParseTomoFile(file.Get(), form, nullptr, nullptr, &l, &n)) return 0;
  *length = l;
  *count = n;
  return FileCode::TomoInputFile;
}

const char* GetFilePoolFilesWildcard() {
  static const std::string wildcard =
      std::string("All Supported Formats|*.pic;*.img;*.bmp;*.pha;*.m2p;*.tor;*.bin;*.dat;*.abl;"
                  "*.abr;*.pjn;*.tom|") +
      ImageFileFilter() + "|" + RealData2DFileFilter() + "|" + Data1DFileFilter() + "|" +
      TomographicInputFilter();
  return wildcard.c_str();
}
