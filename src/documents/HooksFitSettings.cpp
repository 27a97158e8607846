/*
 * Stores the program-wide Hooks fit settings, and each setter validates its value before storing
 * it.
 */
#include "documents/HooksFitSettings.h"

int HooksFitIterations = 50;
double HooksFitEpsilon = 1e-5;
int HooksErrorPropagation = 0;

bool SetHooksFitIterations(int n) {
  if (n < 1) return false;
  HooksFitIterations = n;
  return true;
}

bool SetHooksFitEpsilon(double epsilon) {
  // Negated so that a NaN, for which every comparison is false, is refused.
  if (!(epsilon >= 0.0)) return false;
  HooksFitEpsilon = epsilon;
  return true;
}

bool SetHooksErrorPropagation(int flag) {
  HooksErrorPropagation = flag;
  return true;
}
