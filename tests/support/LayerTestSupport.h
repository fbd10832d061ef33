#ifndef LAYERTESTSUPPORT_H
#define LAYERTESTSUPPORT_H

#include "Rendering/CDrawableManager.h"
#include "Rendering/IDrawable.h"

#include <algorithm>
#include <vector>

// Whether the drawable manager draws `drawable` in layer `z`.
inline bool IsInLayer(const IDrawable* drawable, int z)
{
    const std::vector<IDrawable*>& layer = CDrawableManager::GetSingleton()->GetLayer(z);
    return std::find(layer.begin(), layer.end(), drawable) != layer.end();
}

#endif
