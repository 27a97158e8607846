#pragma once

// The one spelling of pi in the program: the double nearest to pi, and its
// exact doubling and halving, so that every file computes with the same bits.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kHalfPi = 0.5 * kPi;
