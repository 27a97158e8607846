// Checks of the printf-style number formats that files and callers supply.
//
// A format read from a file is later handed to printf, so it must hold
// exactly one conversion of the value's type and nothing that would read
// further arguments or write through a pointer.
#pragma once

// The default formats of double data and of integer data.
constexpr const char* kDefaultDoubleFormat = "%.6g";
constexpr const char* kDefaultIntFormat = "%d";

// One conversion %[flags][width][.precision] with e, E, f, F, g or G (an
// 'l' before it is allowed), any literal text, and "%%" as a literal. Width
// and precision are at most 99.
bool IsSafeDoubleFormat(const char* format);
// The same with one d, i, u, o, x or X conversion and no length modifier.
bool IsSafeIntFormat(const char* format);

// The format itself when it is safe, otherwise the default.
const char* SafeDoubleFormat(const char* format);
const char* SafeIntFormat(const char* format);
