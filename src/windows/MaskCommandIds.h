// The command ids of the Mask menu, shared by the data window and the zoom
// window, which offers most of them on its source.
#pragma once

enum MaskCommandId : int {
  kAddMaskFile = 24110,
  kSaveMask = 24120,
  kRemoveMask = 24130,
  kInvertMask = 24140,
  kSquarePen = 24210,
  kCircularPen = 24220,
  kPenWidth = 24230,
  kMaskLine = 24310,
  kMaskPoints = 24315,
  kMaskOutside = 24320,
  kMaskInside = 24330,
  kMaskPolygon = 24340,
  kMaskCircle = 24350,
  kMaskMinimal = 24410,
  kMaskMaximal = 24420,
  kMaskInvalid = 24430,
  kMaskInterval = 24440,
  kMaskZeroFrequency = 24450,
  kMaskNyquist = 24460,
  kSubstitute = 24520,
  kMirrorRowsMask = 24610,
  kMirrorRowsImage = 24620,
  kMirrorColumnsMask = 24710,
  kMirrorColumnsImage = 24720,
  kSymmetrizeMask = 24810,
  kSymmetrizeImage = 24820,
};
