#ifndef CLAIRTEMPLATE_H
#define CLAIRTEMPLATE_H

#include "Logic/CActorTemplate.h"

#include <cstdint>
#include <string>
#include <vector>

// Monster lairs of one kind ("type" "lair"): how many monsters, how fast, in
// which groups and from which templates. A map object can limit the number
// of monsters a lair spawns in all ("monster-count").
class CLairTemplate : public CActorTemplate
{
public:
    const char* GetTypeName() const override { return "CLairTemplate"; }
    bool ReadXml(const XmlDocument& document) override;
    CPhysical* CreatePhysical(const std::wstring& name) override;
    bool AlwaysSpawn() const override { return false; }
    // The lair's own and those of the monsters it lets out.
    void AddAnimations(CAnimationPictures& pictures) const override;

    std::unique_ptr<PhysicalParams> ReadParams(const XmlDocument& document, xml_node* element,
                                               std::unique_ptr<PhysicalParams> params) override;
    void ApplyParams(CPhysical* physical, const PhysicalParams* params) override;
    void WriteParams(std::ostream& out, const PhysicalParams* params, int depth) override;

    int16_t mSpawnLimitMin = 0;
    int16_t mSpawnLimitMax = 0;
    float mSpawnRateMin = 0.0f;
    float mSpawnRateMax = 0.0f;
    int32_t mGroupingHint = 1;
    float mSpawnPositionX = 0.0f;
    float mSpawnPositionY = 0.0f;
    std::string mSpawnSound;
    std::vector<std::string> mMonsterFiles;

private:
    // Data that leaves the lair without monsters: said once, at reading.
    void Warn(const std::string& cause) const;
};

#endif
