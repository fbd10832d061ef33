/*
 * Keeps pictures in an image list in step with their files. Add records where each thumbnail went
 * and which file version it shows; Refresh compares that version with the disk and replaces
 * changed pictures at the same index, so tree items using it stay valid.
 */
#include "CPaletteThumbnails.h"

#include "Thumbnail.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>

int CPaletteThumbnails::Add(wxImageList* list, int page, const std::string& file, const wxRect& cut)
{
    // Taken before: a change made while the file is read is a change since.
    const FileVersion version = FileVersion::Of(file);
    wxImage image;
    if (!LoadImageFile(file, image))
        return -1;
    const int index = AddThumbnail(list, image, cut);
    // A thumbnail the list refused has no index to replace later, so it is not recorded.
    if (index >= 0)
        mThumbnails.push_back(Thumbnail{index, page, file, cut, version});
    return index;
}

int CPaletteThumbnails::Refresh(wxImageList* list, int page)
{
    if (!list)
        return 0;
    int replaced = 0;
    for (Thumbnail& thumbnail : mThumbnails)
    {
        if (thumbnail.page != page)
            continue;
        const FileVersion now = FileVersion::Of(thumbnail.file);
        if (!now.Replaces(thumbnail.version))
            continue;
        wxImage image;
        if (!LoadImageFile(thumbnail.file, image))
            continue;
        const wxBitmap picture = MakeThumbnail(image, thumbnail.cut);
        if (!picture.IsOk() || !list->Replace(thumbnail.index, picture))
            continue;
        // Updated only after the replacement worked, so a failure above leaves the old version and
        // the next call retries.
        thumbnail.version = now;
        ++replaced;
    }
    return replaced;
}
