#include "CApp.h"

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(CApp);

int main(int argc, char** argv)
{
    // The engine draws with GLX on the canvas's own X11 window.
    setenv("GDK_BACKEND", "x11", 1);
    return wxEntry(argc, argv);
}
