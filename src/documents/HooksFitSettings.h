// The program-wide settings of the Hooks fits: the number of iterations,
// the relative epsilon and the switch of error propagation (the standard
// deviation of the data points lives with the fits, HooksStandardDeviation
// in recon/HooksFit.h). They last for the program run.
#pragma once

extern int HooksFitIterations;      // 50 at start
extern double HooksFitEpsilon;      // 1e-5 at start
extern int HooksErrorPropagation;   // 0 (off) at start

// Each stores its value and answers true, or refuses it and keeps the old
// one: iterations below 1; an epsilon that is negative or no number.
bool SetHooksFitIterations(int n);
bool SetHooksFitEpsilon(double epsilon);
bool SetHooksErrorPropagation(int flag);
