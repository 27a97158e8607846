// The machine self-check printed into the protocol at start-up.
#pragma once

// Prints the type sizes, the byte order and the byte-swap round trips, makes
// the special floating-point values (InitFloatingPoint), prints them and the
// results of the floating-point exception tests, then the verdict. True when
// no check failed.
bool PrintMachineSelfCheck();
