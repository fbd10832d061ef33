/*
 * Turns image files or loaded images into the fixed-size square bitmaps of an image list.
 * AddThumbnailFile loads, then hands over to AddThumbnail, which has MakeThumbnail cut and scale;
 * a failure at any of these steps comes back as -1 instead of an index.
 */
#include "Thumbnail.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <fstream>
#include <iterator>
#include <vector>

bool LoadImageFile(const std::string& path, wxImage& image)
{
    // Read through the C++ library rather than the toolkit's file name
    // conversion, so any file-system name opens.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return false;
    // A broken image is reported by the caller, not by a toolkit log box.
    wxLogNull noToolkitLog;
    // The stream reads straight from the vector's memory, so the bytes must stay alive and
    // unchanged until LoadFile returns.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return image.LoadFile(stream, wxBITMAP_TYPE_ANY) && image.IsOk();
}

wxBitmap MakeThumbnail(const wxImage& image, const wxRect& cut)
{
    if (!image.IsOk())
        return wxBitmap();
    wxImage thumbnail = image;
    if (cut.GetWidth() != 0 && cut.GetHeight() != 0)
    {
        // Clamps the cut to the image, as GetSubImage needs a rectangle that lies inside it: a 32
        // by 32 cut at (90, 90) of a 100 by 100 image becomes 10 by 10.
        const wxRect inside = cut.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
        if (inside.IsEmpty())
            return wxBitmap();
        thumbnail = image.GetSubImage(inside);
    }
    // Both edges are set to the same size, so an oblong picture is squeezed into the square. The
    // caller's image keeps its own size.
    thumbnail.Rescale(kThumbnailSize, kThumbnailSize, wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(thumbnail);
}

int AddThumbnail(wxImageList* list, const wxImage& image, const wxRect& cut)
{
    if (!list)
        return -1;
    const wxBitmap thumbnail = MakeThumbnail(image, cut);
    return thumbnail.IsOk() ? list->Add(thumbnail) : -1;
}

int AddThumbnailFile(wxImageList* list, const std::string& path)
{
    wxImage image;
    if (!LoadImageFile(path, image))
        return -1;
    return AddThumbnail(list, image);
}
