// The number format typed for an ASCII file. It is handed to printf with
// one value, so it is used only when it holds exactly one conversion of the
// values' type (an integer conversion for images, a floating-point one for
// 2D and 1D data) with any plain text and "%%" around it; anything else
// would make printf read arguments that are not there.
#pragma once

#include <string>

// The question for the number format of ASCII files.
constexpr const char* kNumberFormatPrompt =
    "Please Enter the C-Format String how the Ascii Data should be Saved";

bool IsUsableNumberFormat(const char* format, bool integers);
// The refusal of a format that fails that check.
std::string NumberFormatRefusal(const char* format, bool integers);
