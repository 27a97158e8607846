// Whether an info reader (which reads only a file's tag and header, for the
// file pool and the dialogs) agrees with the loader of the same kind: every
// file that loads must be reported with the kind and the sizes that the
// loader found. Shared by the unit tests and the fuzz targets.
#pragma once

#include <string>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/FileTypes.h"
#include "data/ImageFiles.h"
#include "data/OwnedTypes.h"
#include "data/Palette.h"
#include "data/TomoData.h"

namespace agreement {

inline std::string Sizes(int a, int b) { return std::to_string(a) + "x" + std::to_string(b); }

// "" when ReadImageFileInfo reports every image that ByteField loads, with
// its size; otherwise what differs.
inline std::string Image(const std::string& path) {
  int w = 0, h = 0;
  const FileTypeCode info = ReadImageFileInfo(path.c_str(), &w, &h);
  NewString name = NewString::Copy(path.c_str());
  const ByteField image(name);
  if (!image.IsOk()) return "";
  if (info == 0) return "image loads but the info reader refuses it";
  if (w != image.Width() || h != image.Height())
    return "image info " + Sizes(w, h) + ", loaded " + Sizes(image.Width(), image.Height());
  return "";
}

// The same for 1D data and ReadDoubleArrayFileInfo.
inline std::string Data1D(const std::string& path) {
  int n = 0;
  const FileTypeCode info = ReadDoubleArrayFileInfo(path.c_str(), &n);
  NewString name = NewString::Copy(path.c_str());
  const DoubleArray data(&name, nullptr);
  if (!data.IsOk()) return "";
  if (info == 0) return "1D data load but the info reader refuses them";
  if ((info & ~3u) != data.Kind()) return "1D info names another kind";
  if (n != data.Length())
    return "1D info length " + std::to_string(n) + ", loaded " + std::to_string(data.Length());
  return "";
}

// The same for 2D data and ReadDoubleFieldFileInfo.
inline std::string Data2D(const std::string& path) {
  int w = 0, h = 0;
  const FileTypeCode info = ReadDoubleFieldFileInfo(path.c_str(), &w, &h);
  NewString name = NewString::Copy(path.c_str());
  const DoubleField data(&name, nullptr);
  if (!data.IsOk()) return "";
  if (info == 0) return "2D data load but the info reader refuses them";
  if ((info & ~3u) != data.Kind()) return "2D info names another kind";
  if (w != data.Width() || h != data.Height())
    return "2D info " + Sizes(w, h) + ", loaded " + Sizes(data.Width(), data.Height());
  return "";
}

// The same for masks and ReadMaskFileInfo.
inline std::string Mask(const std::string& path) {
  int n = 0;
  const FileTypeCode info = ReadMaskFileInfo(path.c_str(), &n);
  NewString name = NewString::Copy(path.c_str());
  const ByteArray mask(&name, nullptr);
  if (!mask.IsOk()) return "";
  if (info != FileCode::Mask) return "mask loads but the info reader refuses it";
  if (n != mask.Length())
    return "mask info length " + std::to_string(n) + ", loaded " + std::to_string(mask.Length());
  return "";
}

// "" when ReadTomoDataFileInfo takes exactly the files that TomoData loads,
// with the length of the shortest projection and the count that loaded.
inline std::string Tomo(const std::string& path) {
  int length = -1, count = -1;
  const FileTypeCode info = ReadTomoDataFileInfo(path.c_str(), &length, &count);
  NewString name = NewString::Copy(path.c_str());
  const TomoData data(&name);
  if (!data.IsOk()) {
    if (info != 0) return "the tomography info reader takes a file that does not load";
    if (length != 0 || count != 0) return "a refused tomographic input has sizes";
    return "";
  }
  if (info != FileCode::TomoInputFile) return "tomographic input loads but the info reader refuses it";
  if (length != data.GetMinimumLength() || count != data.GetUsedCount())
    return "tomography info " + Sizes(length, count) + ", loaded " +
           Sizes(data.GetMinimumLength(), data.GetUsedCount());
  return "";
}

// "" when ProbeBmpFile names exactly the 8-bit files that ReadBmpFile reads,
// with their size and whether they are grey.
inline std::string Bmp(const std::string& path) {
  int pw = 0, ph = 0;
  const FileTypeCode probe = ProbeBmpFile(path.c_str(), &pw, &ph);
  int w = 0, h = 0;
  bool grey = false;
  Palette palette;
  unsigned char** rows = ReadBmpFile(path.c_str(), &w, &h, &grey, &palette);
  const bool read = rows != nullptr;
  tFreeMatrix(&rows);
  const bool eightBit = probe == FileCode::BmpGrey || probe == FileCode::BmpColour;
  if (eightBit && !read) return "the probe names an 8-bit picture that the reader refuses";
  if (!read) return "";
  // A picture the reader reads is 8-bit (named by the probe) or 24-bit.
  if (!eightBit && probe != FileCode::BmpFile) return "BMP reads but the probe refuses it";
  if (eightBit && (pw != w || ph != h))
    return "BMP probe " + Sizes(pw, ph) + ", read " + Sizes(w, h);
  if (eightBit && grey != (probe == FileCode::BmpGrey)) return "BMP grey flags differ";
  if (!eightBit && grey) return "a 24-bit BMP reads as grey";
  return "";
}

// Every pair above; "" when all agree.
inline std::string AllKinds(const std::string& path) {
  std::string reasons;
  for (const std::string& r :
       {Image(path), Data1D(path), Data2D(path), Mask(path), Bmp(path), Tomo(path)})
    if (!r.empty()) reasons += (reasons.empty() ? "" : "; ") + r;
  return reasons;
}

}  // namespace agreement
