#ifndef CWALLTEMPLATE_H
#define CWALLTEMPLATE_H

#include "Logic/CPhysicalTemplate.h"

#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

// Walls of one kind ("type" "wall"): a box of the wall's size showing one of
// the template's images, picked at random per wall; a wall without images
// is invisible. Walls are unnamed.
class CWallTemplate : public CPhysicalTemplate
{
public:
    const char* GetTypeName() const override { return "CWallTemplate"; }
    bool ReadXml(const XmlDocument& document) override;
    CPhysical* CreatePhysical(const std::wstring& name) override;
    void SetupPreview(CDisplayable* cursor) override;
    bool AlwaysSpawn() const override { return true; }
    // The wall shows that image only (none for an empty name).
    void OverrideImage(const std::string& image) override;

    std::vector<std::string> mImages;
    sf::Vector2f mWallSize{1.0f, 1.0f};
};

#endif
