// The size test of a new image whose sides were computed from other sizes
// and factors (enlargements, paddings, generators).
#pragma once

// True when both sides lie in 1..30000; otherwise writes the dimension line
// of 2D data to the protocol. The sides are taken in 64 bits so that products
// of sizes and factors are tested before they could wrap.
bool CheckNewImageSize(long long width, long long height);

// The sides of a field of width x height padded to the next powers of two of
// max(width, minWidth) and max(height, minHeight). They are width and height
// themselves when those are powers of two already and no minimum exceeds
// them (nothing to pad). False, after CheckNewImageSize has reported it, when
// the padded size is out of range.
bool PowerOfTwoPaddedSize(int width, int height, int minWidth, int minHeight, int* newWidth,
                          int* newHeight);
