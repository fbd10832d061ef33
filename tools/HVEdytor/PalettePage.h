#ifndef PALETTEPAGE_H
#define PALETTEPAGE_H

// The notebook pages of the main frame, in the order the frame adds them.
enum PalettePage
{
    TILES_PAGE = 0,
    DOODAHS_PAGE = 1,
    PHYSICALS_PAGE = 2,
    OTHER_PAGE = 3
};

#endif
