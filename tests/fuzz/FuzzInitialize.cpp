// The start of every fuzz target: the special floating-point values are made
// once, as the program makes them at start-up, before any reader runs.
#include "data/Numbers.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFloatingPoint();
  return 0;
}
