// Tomographic input: a titled list of 1D projections of one object, each
// taken at an angle, with its ".tom" file, and the preparation of the
// projections for the reconstruction kernels.
#pragma once

#include <cstdio>
#include <string>

#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/FileTypes.h"
#include "data/OwnedTypes.h"

class ProgressFrame;

// One projection: its angle in degrees, its name (as a rule the name of the
// file it came from) and its values (kind 0x8088). The default projection,
// which marks a free entry of a list, has the angle 360, no name and no
// values.
struct tomoProjection {
  static constexpr double kFreeAngle = 360.0;
  double angle = kFreeAngle;
  NewString name;
  DoubleArray data;
};

// A projection is used when it differs from the default projection; lists
// sort by angle, and by name only when either angle is MaxMarker.
template <>
struct EntryTraits<tomoProjection> {
  static bool IsUsed(const tomoProjection& e, const tomoProjection& def);
  static bool Less(const tomoProjection& a, const tomoProjection& b);
};

// The parameters of the algebraic reconstruction technique besides the
// field size and the three break-off values.
struct ArtParameters {
  double relaxation = 1.0;      // RP, 0 < RP <= 1
  int relaxationFixedUpTo = 0;  // from this iteration index on the relaxation adapts
  int smoothingSize = 0;        // L: 0 (off) or odd, 3 <= L <= size - 2
  double smoothingPercent = 0;  // threshold in per cent of the value range, 0..100
  int limitCorrection = 0;      // clamp corrected elements to [lower, upper]
  double lower = 0;
  double upper = 0;
  int zeroCorrection = 0;  // 1: rays measuring (nearly) zero set their elements to zero
  double weighting = 1.0;  // omega, 0 <= omega <= 1
};

// How the angles of a ".tom" file are stored: text lines, or 8-byte
// doubles in the compatibility mode.
enum class TomoAngleForm { Text, Binary };

class TomoData {
 public:
  TomoData() = default;
  // Takes over the list's projections (the list is left empty); no title.
  explicit TomoData(tEntry<tomoProjection>& list) : projections_(std::move(list)) {}
  // Empty, then Load.
  explicit TomoData(NewString* fileName) { Load(fileName); }
  TomoData(TomoData&& source) noexcept = default;
  TomoData& operator=(TomoData&& source) noexcept = default;
  TomoData(const TomoData&) = delete;
  TomoData& operator=(const TomoData&) = delete;

  // Deletes every projection; the title stays.
  void Clear() { projections_ = tEntry<tomoProjection>(); }
  // Deletes the old projections and takes over the list's; the title stays.
  void SetProjections(tEntry<tomoProjection>& list) { projections_ = std::move(list); }
  // SetProjections, and the title becomes an empty text.
  void AdoptProjections(tEntry<tomoProjection>& list);
  // Takes over the source's projections and title; the source is left empty.
  void TakeFrom(TomoData& source);

  const NewString& Title() const { return title_; }
  void SetTitle(const char* title) { title_ = NewString::Copy(title); }
  tEntry<tomoProjection>& Projections() { return projections_; }
  const tEntry<tomoProjection>& Projections() const { return projections_; }
  // The number of used projections (up to the last non-default one).
  int GetUsedCount() const { return projections_.GetUsedCount(); }

  // At least one projection is used and every used one holds values.
  bool IsOk() const { return GetUsedCount() > 0 && GetMinimumLength() >= 1; }
  // The smallest length among the used projections, 0 when none is used.
  int GetMinimumLength() const;

  // A width x count field (kind 0x48) whose row i holds the width central
  // values of projection i (from index (length - width) / 2 on). Empty
  // unless 1 <= width <= the minimum length and 1 <= count <= the used count.
  DoubleField GetProjectionField(int width, int count) const;

  // --- Files -----------------------------------------------------------------
  // Reads a ".tom" file. An empty name asks with the file selector. A file
  // that cannot be opened clears the projections and keeps the name; a
  // refused file (wrong tag, bad header, count below 1 or beyond what the
  // file can hold, a missing line end, a name over 2048 characters, a bad
  // angle, bad values, a short file) leaves the data set as it was and
  // clears the name. Backslashes in names become '/'.
  bool Load(NewString* fileName);
  // Reads a ".tom" file from the start of an open stream; on failure the
  // data set is unchanged.
  bool Read(FILE* file, TomoAngleForm form);
  // Writes the used projections as a ".tom" file, the angles in the form of
  // the compatibility mode. False for a null file, a data set that is not
  // OK, and at the first failed write.
  bool Write(FILE* file) const;
  bool Write(FILE* file, TomoAngleForm form) const;
  // Writes the file by name without ever losing an existing one (a
  // temporary file renamed over it); *error receives the reason of a failure.
  bool Save(const char* fileName, std::string* error = nullptr) const;

  // --- Processing --------------------------------------------------------------
  // Sorts the used projections by name and spreads their angles evenly over
  // 180 degrees (0, 180/n, ... as a running sum).
  void SpreadAnglesEvenly();
  // newCount projections at the angles k 180 / newCount degrees, interpolated
  // between the used projections (cut to the odd minimum length; their
  // angles must ascend strictly and span less than 180 degrees), named
  // "interpolated%04d.pjn", titled "Interpolated Projections". Empty on
  // failure.
  TomoData Interpolate(int newCount) const;
  // A size x size reconstruction by convolution back-projection (kind
  // 0xC048); the projections are taken at k 180 / n degrees in list order.
  // Empty unless the minimum length L is odd, size is odd with
  // 1 <= size <= L, 0.5 <= hanning <= 1 and 0 < lengthUnit < size, and on
  // abort or when memory runs out.
  DoubleField ConvolutionBackProjection(int size, double hanning, int lengthUnit,
                                        ProgressFrame** progress) const;
  // A size x size reconstruction by ART (kind 0xC048) from a copy of
  // startField (a zero field when that is empty), with the stored angles.
  // Empty for refused parameters, a start field of another size, or when
  // memory runs out. The three pointers receive the iterations done, the
  // last correction value and the last iteration error.
  DoubleField AlgebraicReconstruction(int size, const ArtParameters& parameters,
                                      int* maxIterations, double* minCorrection,
                                      double* minIterationError, const DoubleField& startField,
                                      ProgressFrame** progress) const;

 private:
  // The angles of the first count projections in radians.
  DoubleArray AnglesInRadians(int count) const;

  NewString title_;
  tEntry<tomoProjection> projections_;
};

// A data set titled title whose projection i holds row i of values (kind
// 0x8088) at the angle radians[i] (stored in degrees) and is named
// namePrefix followed by "%04d.pjn" with i. Empty when memory is short.
TomoData TomoDataFromRows(const DoubleField& values, const double* radians,
                          const char* namePrefix, const char* title);

// The file-selector filter of tomographic input files.
const char* TomographicInputFilter();
// The same when the data set can be saved, else null.
const char* TomographicInputSaveFilter(const TomoData& data);

// Whether a ".tom" file loads, without keeping its names and values: 0x8101
// with the length of its shortest projection and the projection count
// (each at least 1) for exactly the files that Load reads (in the angle
// form of the compatibility mode), else 0 (both 0). The header's first
// number is not consulted, as the loader does not use it.
FileTypeCode ReadTomoDataFileInfo(const char* fileName, int* length, int* count);
