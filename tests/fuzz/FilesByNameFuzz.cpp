// libFuzzer target of the loaders and info readers that take a file name:
// the input is written to a file, which every loader and every info reader
// reads. An info reader must report every file that its loader loads, with
// the kind and sizes that the loader found (tests/support/ReaderAgreement.h);
// the tomographic input's reader takes exactly the files that load; the file
// pool's probe takes what a batch run loads, and nothing else but ASCII files
// whose values fail (tests/support/PoolAgreement.h); the by-name kernel,
// palette and XPM readers must not fail in any other way.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/FilterKernel.h"
#include "support/HeadlessServices.h"
#include "support/PoolAgreement.h"
#include "support/ReaderAgreement.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  headless::Reset();
  // Both byte orders, chosen by the input.
  const bool swap = (size & 1) != 0;
  headless::SetSwapBytesOnRead(swap);
  const std::string path = fuzzinput::File(data, size, ".dat");

  std::string disagreement = agreement::AllKinds(path);
  if (disagreement.empty()) disagreement = agreement::Pool(path);
  if (!disagreement.empty()) {
    std::fprintf(stderr, "info reader and loader disagree: %s\n", disagreement.c_str());
    std::abort();
  }
  NewString kernelName = NewString::Copy(path.c_str());
  const FilterKernel kernel(&kernelName);
  NewString paletteName = NewString::Copy(path.c_str());
  Palette palette;
  ReadPaletteFile(palette, &paletteName);
  int w = 0, h = 0;
  bool grey = false;
  unsigned char** rows = ReadXpmFile(path.c_str(), &w, &h, &grey, &palette);
  tFreeMatrix(&rows);
  ReadFileIdByName(path.c_str());
  ProbeB16File(path.c_str(), &w, &h);
  return 0;
}
