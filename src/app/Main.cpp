// The program's entry point: the application object of app/App.h.
#include "app/App.h"

wxIMPLEMENT_APP(ThisApp);
