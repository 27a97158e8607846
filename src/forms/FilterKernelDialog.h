// The editor of a convolution kernel: one of the predefined kernels, the
// last accepted kernel or a new empty one of 3x3 to 13x13 coefficients,
// edited in a 13 by 13 grid with its scale ("Factor"); every coefficient set
// to one value; kernel files loaded and saved; and the filter's offset,
// repeat count and whether the absolute value of the sum is taken.
#pragma once

#include "data/FilterKernel.h"
#include "forms/FormKit.h"

class wxWindow;

// The largest kernel side the grid shows.
constexpr int kKernelGridSide = 13;
// The choice "User Defined": the last accepted kernel.
constexpr int kUserDefinedKernel = 26;

struct FilterKernelRecord {
  FilterKernelRecord();
  FilterKernelRecord(FilterKernelRecord&&) = default;
  FilterKernelRecord& operator=(FilterKernelRecord&&) = default;

  int kernelIndex = 0;  // the choice of the last accepted kernel
  double setValue = 1.0;
  double offset = 0.0;
  int repeat = 1;
  int useAbsolute = 1;
  // The kernel the grid shows, and the last accepted one (first a 3x3
  // neighbourhood mean: every coefficient 1, factor 1, divisor 9).
  FilterKernel editing;
  FilterKernel remembered;
};
extern FilterKernelRecord FKD;

enum FilterKernelItem : int {
  KernelGrid = 10,
  KernelChoice,
  KernelFactor,
  KernelRepeat,
  KernelOffset,
  KernelAbsolute,
  KernelSetValueText,
  KernelLoad = 111,  // button codes
  KernelSave = 222,
  KernelSetValue = 333,
};

dialogkit::DialogTable FilterKernelTable(FilterKernelRecord& record);

// The kernel of a choice entry: a copy of a predefined kernel (0 to 25), of
// the remembered kernel (26) or a new zero kernel of 2 * entry - 51 (27 to
// 32); empty for any other entry.
FilterKernel KernelOfChoice(const FilterKernelRecord& record, int entry);

// Shows a kernel in the grid (it becomes the kernel being edited); a kernel
// that is empty or larger than the grid changes nothing.
void ShowKernel(dialogkit::Form& form, FilterKernelRecord& record, const FilterKernel& kernel);
// Reads the grid and "Factor" into the kernel being edited.
void ReadKernel(const dialogkit::Form& form, FilterKernelRecord& record);

// 1 for OK: the kernel receives the accepted kernel and each given pointer
// its value. 0 for Cancel: the kernel holds the remembered kernel and the
// pointers are left alone.
int FilterKernelDialog(wxWindow* parent, FilterKernel& kernel, int* repeat, double* offset,
                       bool* useAbsolute);

// The offset of the dialog as the integer the filters add, truncated toward
// zero; a value beyond the int range is held at its end (the sums saturate
// long before), one that is not a number adds nothing.
int FilterOffset(double offset);
