#ifndef CSTATS_H
#define CSTATS_H

#include "Logic/Stats/CAspectBatch.h"
#include "Utils/XmlDocument.h"

class CPhysical;

// The stats of one physical: the aspects in force (current), the aspects
// before any effect (base), hit points and mana. Setting an aspect of an
// owned record reaches the owner: its size, radius and speed follow, and
// hit points below 0 kill it. The records of templates have no owner.
// A NaN given for hit points or mana is ignored: a NaN would stay for good
// and an actor with NaN hit points could never die.
class CStats
{
public:
    // Both batches at their defaults, 100 hit points and 100 mana.
    explicit CStats(CPhysical* owner = nullptr);
    // A copy belongs to nobody until it is given an owner.
    CStats(const CStats& other);
    CStats& operator=(const CStats& other);

    // Sets the current value, with its effect on the owner.
    void SetAspect(int aspect, float value);
    // Sets the base value; the current value follows it, through the
    // owner's aspect modifiers when there is an owner.
    void SetBaseAspect(int aspect, float value);
    // Every base aspect, then hit points and mana, between the two records:
    // (1 - f) x min + f x max, f taken into 0 .. 1.
    void Interpolate(const CStats& min, const CStats& max, float f);
    // Every aspect from the attribute (`attribute`: "min" or "max") of the
    // root's child element named after it; then full hit points and mana.
    void LoadFromXml(const XmlDocument& document, const char* attribute);

    // Clamped to the maximum; below 0 it becomes 0 and kills the owner.
    void SetHP(float value);
    void AddHP(float amount);
    void SubtractHP(float amount);
    // Pays the cost when it is below the hit points (strictly): so paying
    // never kills.
    bool ConsumeHP(float cost);
    // Clamped to 0 .. maxmana.
    void SetMana(float value);
    // Clamped to maxmana only.
    void AddMana(float amount);
    // Never below 0.
    void DrainMana(float amount);
    // Pays the cost when it is below the mana (strictly).
    bool ConsumeMana(float cost);

    CPhysical* mOwner = nullptr;
    CAspectBatch mCurrent;
    CAspectBatch mBase;
    float mHP = 100.0f;
    float mMana = 100.0f;
};

#endif
