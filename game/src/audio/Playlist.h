#ifndef PLAYLIST_H
#define PLAYLIST_H

#include "resourcemanager/CMusic.h"
#include "resourcemanager/ResourceRef.h"

#include <vector>

namespace Audio
{
// The songs of a playlist file in file order, and whether they play shuffled.
// The songs are held, so unloading one of them never leaves a dangling song.
struct Playlist
{
    std::vector<System::Resource::ResourceRef<System::Resource::CMusic>> songs;
    bool random = false;
};
} // namespace Audio

#endif
