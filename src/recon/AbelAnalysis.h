// The comparison of the two series inversions of an Abel profile: the
// Fourier method for the maximum orders 1, 2, ... and f-interpolation for the
// piece counts 2, 3, ..., every result kept with its chi, curvature and
// change from the run before, and every pair of results of the two methods
// compared (DoubleArray::AbelInversionAnalysis).
#pragma once

class ProgressFrame;

// One pair of reconstructions: the sum of their squared differences (those
// below 1e-10 in magnitude left out), the maximum Fourier order and the
// number of cubic pieces.
struct fp_diff {
  double sum = 0.0;
  int ord = 0;
  int poly = 0;
};

// Runs the Fourier method with orders 1..i + 1 into fourierRows[i] for
// i < fourierRuns, then f-interpolation with firstPieces + i pieces into
// pieceRows[i] for i < pieceRuns (each row 2 N + 1 values), with chi,
// curvature and the change from the row before (the sum of squared
// differences of at least 1e-10 in magnitude; pieceChange[0] = +infinity,
// fourierChange[0] is not written) in the entries of the same index. A run
// of f-interpolation whose fit is singular leaves its row invalid with chi
// +infinity. Progress in a window the caller opened; 1 when every run is
// done, 0 after an abort or when memory runs out (the rows not reached are
// left as they were).
int CompareAbelMethods(int fourierRuns, double** fourierRows, double* fourierChi,
                       double* fourierCurvature, double* fourierChange, int firstPieces,
                       int pieceRuns, double** pieceRows, double* pieceChi, double* pieceCurvature,
                       double* pieceChange, const double* data, int first, int centre,
                       ProgressFrame** progress);

// Shell sort of records[0..count - 1] by ascending sum with Knuth's
// increments 1, 4, 13, ...; records of equal sum end up in the order this
// procedure gives them (not stable).
void SortDeviationRecords(int count, fp_diff* records);
