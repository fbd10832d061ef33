/*
 * Looks up a mode's printable name in a table.
 */
#include "editor/EditorMode.h"

const char* EditorModeName(int mode)
{
    // Indexed by the mode, so the order must follow the enum's values.
    static const char* const names[] = {"PLACEMENT_MODE", "DOODAHS_ERASING_MODE", "PHYSICALS_ERASING_MODE",
                                        "REGIONS_ERASING_MODE", "MODIFYING_MODE"};
    if (mode < 0 || mode >= static_cast<int>(sizeof(names) / sizeof(names[0])))
        return "UNKNOWN_MODE";
    return names[mode];
}
