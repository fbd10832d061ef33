#ifndef CPALETTETHUMBNAILS_H
#define CPALETTETHUMBNAILS_H

#include "Utils/FileVersion.h"

#include <wx/gdicmn.h>

#include <string>
#include <vector>

class wxImageList;

// The palette's thumbnails of picture files, each with its page, its file,
// the part of the file it shows and the file's version when it was read. A
// page shown after some of its pictures changed on disk reads those again
// into their places in the image list: the trees show the files as they are
// now, as the canvas does.
class CPaletteThumbnails
{
public:
    // Adds the file, cut to the rectangle when it has an area, to the list as
    // a thumbnail of the page; its index, or -1 when the file does not load.
    int Add(wxImageList* list, int page, const std::string& file, const wxRect& cut = wxRect());
    // Reads again the page's thumbnails whose files changed since they were
    // read, each in its place; how many it replaced. One whose file does not
    // load now keeps its picture and is tried again next time.
    int Refresh(wxImageList* list, int page);
    // Forgets them all: the list was emptied.
    void Clear() { mThumbnails.clear(); }

private:
    struct Thumbnail
    {
        int index = -1;
        int page = 0;
        std::string file;
        wxRect cut;
        FileVersion version;
    };

    std::vector<Thumbnail> mThumbnails;
};

#endif
