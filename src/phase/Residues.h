// Residues of wrapped phase: the elementary 2 x 2 loops of pixels around
// which the wrapped phase does not add up to zero, where path-following
// unwrapping becomes path-dependent; and the border pixels (the outer frame,
// the edge of the mask, invalid pixels) against which a residue can be
// balanced by a branch cut.
//
// A residue image is a byte image of the field's size in which each pixel
// stands for the loop whose top-left corner it is. The loop runs (x, y) ->
// (x+1, y) -> (x+1, y+1) -> (x, y+1) -> (x, y); its charge is the sum of the
// nearest whole numbers of cycles of its four phase differences, which is
// minus the number of turns that the wrapped phase makes along the loop:
// the vortex atan2(y - y0, x - x0) has charge -1 (rows counted downwards).
#pragma once

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"

using ResidueImage = ByteField;

// The values of a residue image. The last column and the last row hold no
// loops: their pixels are border pixels or nothing.
enum ResidueValue : unsigned char {
  ResidueNone = 0,
  ResidueNegative = 1,  // charge -1
  ResidueError = 5,     // a charge other than -1, 0, 1 (data beyond -pi..pi)
  ResidueBorder = 127,
  ResiduePositive = 252,  // charge +1
};

// The charge of one loop from its four differences in cycles: the sum of
// floor(d + 0.5), an exact half going to the larger number.
int ResidueCharge(const double d[4]);

// The border pixels of the field as a mask of its size: every unmasked
// pixel of the outermost rows and columns, every unmasked pixel whose left
// or upper neighbour is masked, and every pixel that is +infinity,
// -infinity or not a number. Empty when the field is not OK, the mask does
// not fit it, or memory is short.
ByteArray ResidueBorderMask(const DoubleField& phase, const ByteArray& mask);

// The residue image of the phase. A loop is looked at when its top-left
// pixel is unmasked or a border pixel: a loop with an invalid corner is a
// border pixel (127); charge +1 gives 252, -1 gives 1, 0 gives 127 on a
// border pixel and 0 elsewhere; any other charge of magnitude below 10
// writes "\n Error in pixel[%d][%d]: d = %d" (row, column, charge), makes
// the phase at the loop's top-left pixel invalid and gives 5. The border
// pixels of the last column and row are 127. The counts (each pointer may
// be null) receive the positive and negative residues and the pixels
// marked 127. Empty when the field is not OK, either mask does not fit it
// or memory is short. The tolerance has no effect.
ResidueImage ResidueMap(DoubleField& phase, const ByteArray& mask, const ByteArray& borderMask,
                        double tolerance, int* positive, int* negative, int* border);

// Clears the mask bit of every pixel whose image value is not 0, so that
// residues stay visible under a mask; false, nothing changed, unless both
// are OK and the mask fits the image.
bool UnmaskNonZeroPixels(ByteArray& mask, const ByteField& image);
