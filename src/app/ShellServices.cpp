// The byte-order preferences that the core's binary readers and writers ask.
//
// The default preferences keep files in the host's byte order, so with them
// nothing is swapped.
#include "data/Services.h"

bool MustSwapBytesOnRead() { return false; }
bool MustSwapBytesOnSave() { return false; }
