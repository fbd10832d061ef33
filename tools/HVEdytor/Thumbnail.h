#ifndef THUMBNAIL_H
#define THUMBNAIL_H

#include <wx/gdicmn.h>

#include <string>

class wxBitmap;
class wxImage;
class wxImageList;

// Edge of the palette trees' square thumbnails, in pixels.
constexpr int kThumbnailSize = 24;

// Reads an image file of any format the toolkit knows. The path is the
// file-system name as bytes; a missing or unreadable file gives false and
// nothing on screen (the caller decides what to report).
bool LoadImageFile(const std::string& path, wxImage& image);

// The image, cut to the rectangle when it has an area, scaled to the
// thumbnail size; an invalid bitmap when the image is not valid or the cut
// lies outside it.
wxBitmap MakeThumbnail(const wxImage& image, const wxRect& cut = wxRect());

// Adds the image as a thumbnail (MakeThumbnail) to the list; returns its
// index, or -1 when there is none.
int AddThumbnail(wxImageList* list, const wxImage& image, const wxRect& cut = wxRect());

// The file as a thumbnail in the list; -1 when it does not load.
int AddThumbnailFile(wxImageList* list, const std::string& path);

#endif
