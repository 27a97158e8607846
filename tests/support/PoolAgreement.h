// Whether the file pool's probe (GetPoolFileInfo) agrees with the loaders a
// batch run reads its files with. Shared by the pool's tests and the fuzz
// target of the readers by name.
#pragma once

#include <string>

#include "filepool/PoolList.h"
#include "support/ReaderAgreement.h"

namespace agreement {

// "" when the probe takes every file that loads as the pool kind of its
// code, with that code and the sizes it loaded with, and takes no file
// that does not load, except an ASCII file whose values fail: its header
// cannot tell. The probe must give the same answer whether or not the
// sizes are asked for.
inline std::string Pool(const std::string& path) {
  FileTypeCode code = 0;
  int size1 = -1, size2 = -1;
  const int taken = GetPoolFileInfo(path.c_str(), &code, &size1, &size2);
  FileTypeCode bare = 0;
  if (GetPoolFileInfo(path.c_str(), &bare, nullptr, nullptr) != taken || bare != code)
    return "the pool's probe answers otherwise without the sizes";
  const FileTypeCode id = ReadImageFileIdByName(path.c_str());
  NewString name = NewString::Copy(path.c_str());
  bool loads = false;
  int a = 0, b = 0;
  switch (PoolKindOf(id)) {
    case PoolKind::Image: {
      const ByteField image(name);
      loads = image.IsOk();
      a = image.Width();
      b = image.Height();
      break;
    }
    case PoolKind::Data2D: {
      const DoubleField field(&name, nullptr);
      loads = field.IsOk();
      a = field.Width();
      b = field.Height();
      break;
    }
    case PoolKind::Data1D: {
      const DoubleArray array(&name, nullptr);
      loads = array.IsOk();
      a = array.Length();
      break;
    }
    case PoolKind::TomoInput: {
      const TomoData data(&name);
      loads = data.IsOk();
      a = data.GetMinimumLength();
      b = data.GetUsedCount();
      break;
    }
    case PoolKind::None:
      break;
  }
  if (!loads) {
    if (taken && !(id & FileCode::Ascii)) return "the pool's probe takes a file that does not load";
    return "";
  }
  if (!taken) return "a file of a pool kind loads but the pool's probe refuses it";
  if (code != id) return "the pool's probe names another code";
  if (size1 != a || size2 != b)
    return "pool probe " + Sizes(size1, size2) + ", loaded " + Sizes(a, b);
  return "";
}

}  // namespace agreement
