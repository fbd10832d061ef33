#ifndef EDITORMODE_H
#define EDITORMODE_H

// The in-world editor's tool modes: what a left click on the canvas does.
enum EditorMode
{
    PLACEMENT_MODE = 0,
    DOODAHS_ERASING_MODE = 1,
    PHYSICALS_ERASING_MODE = 2,
    REGIONS_ERASING_MODE = 3,
    MODIFYING_MODE = 4
};

// The mode's name as the editor prints it; "UNKNOWN_MODE" for any other value.
const char* EditorModeName(int mode);

#endif
