// The size test of a new image whose sides were computed from other sizes
// and factors (enlargements, paddings, generators).
#pragma once

// True when both sides lie in 1..30000; otherwise writes the dimension line
// of 2D data to the protocol. The sides are taken in 64 bits so that products
// of sizes and factors are tested before they could wrap.
bool CheckNewImageSize(long long width, long long height);
