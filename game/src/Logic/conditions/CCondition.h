#ifndef CCONDITION_H
#define CCONDITION_H

#include "Logic/conditions/IConditionRegion.h"
#include "Utils/XmlDocument.h"

#include <cstdint>
#include <ostream>
#include <string>

// A small yes/no test on the state of the world (no hostile left, so many
// seconds on this map, a region just triggered, a physical dead), read from
// and written to a "cond" element. Owned by whatever holds it; conditions that
// must remember across frames are registered with the condition manager.
// Holders that do not own a condition (a region physical) keep it through a
// safe pointer.
class CCondition : public Memory::CSafePtrable<CCondition>
{
public:
    enum Type
    {
        None = 0,
        Clear = 1,
        TimeElapsed = 2,
        RegionTriggered = 3,
        Killed = 4
    };
    enum CheckKind
    {
        Is = 0,
        Isnt = 1,
        Once = 2,
        Never = 3
    };

    CCondition() = default;
    CCondition(const CCondition&) = delete;
    CCondition& operator=(const CCondition&) = delete;
    virtual ~CCondition();

    // Reads "check", "type" and "param" from the element (the root when none).
    void LoadFromXml(const XmlDocument& document, xml_node* element = nullptr);
    void Serialize(int depth, std::ostream& out) const;
    void WriteParams(int depth, std::ostream& out) const;
    void ParseParam(const std::string& text);

    bool Check();
    void Update();
    void Reset();

    int mType = None;
    uint32_t mFilter = 0;
    float mSeconds = 0.0f;
    std::string mName;
    CSafePtrNode<IConditionRegion> mRegion;
    int mCheck = Is;
    bool mLatch = false;
    bool mState = false;
    int mIndex = -1;

private:
    bool Evaluate();
};

int ParseConditionType(const std::string& text);
int ParseConditionCheck(const std::string& text);
const char* ConditionTypeText(int type);
const char* ConditionCheckText(int check);

#endif
