// PHAX entry point. The main window arrives with the application shell; until
// then the program only says so.
#include <cstdio>

int main() {
  std::puts("PHAX: the main window is not built yet.");
  return 0;
}
