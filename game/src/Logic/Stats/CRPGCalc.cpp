/*
 * Reads the experience table and two constants from XML and computes scaled values and resisted
 * damage with them. The constructor loads the default file, so the rules are filled in before a
 * caller can ask for them. The formulas read the aspects from the batch they are given and change
 * nothing, so their results depend only on the arguments and the loaded constants.
 */
#include "Logic/Stats/CRPGCalc.h"

#include "Logic/Stats/EDamageType.h"
#include "Utils/Diagnostics.h"
#include "Utils/XmlDocument.h"

#include <cmath>
#include <type_traits>

namespace
{
// The number written as the text of the parent's child element; the default
// when there is no such element (a missing element must not read as its
// parent's text).
template <typename T>
T ChildNumber(const XmlDocument& document, xml_node* parent, const char* name, T defaultValue)
{
    if (!parent)
        return defaultValue;
    xml_node* child = document.GetChild(name, parent);
    if (!child)
        return defaultValue;
    if constexpr (std::is_same_v<T, int>)
        return document.GetInt("", child, defaultValue);
    else
        return document.GetFloat("", child, defaultValue);
}
} // namespace

CRPGCalc::CRPGCalc()
{
    Diagnostics::Line("CRPGCalc::CRPGCalc()");
    Load("data/rpg.xml");
}

CRPGCalc::~CRPGCalc()
{
    Diagnostics::Line("CRPGCalc::~CRPGCalc()");
}

void CRPGCalc::Load(const std::string& fileName)
{
    XmlDocument document(fileName, "root");
    xml_node* root = document.GetRoot();
    mNormalisationFactor = ChildNumber(document, root, "normalisation-factor", 0.0f);
    // A reference left at 0 makes the level factor below the plain square of the level.
    mLevelReferenceValue = ChildNumber(document, root, "level-reference-value", 0.0f);
    // Aspects are divided by the factor: 0 would make every resistance 0/0
    // and every aspect factor infinite.
    if (!(mNormalisationFactor > 0.0f))
    {
        // The negated comparison also sends a NaN here, which a test for <= 0 would let through.
        Diagnostics::Printf("warning: CRPGCalc::Load - %s has no positive normalisation-factor; using 1\n",
                            fileName.c_str());
        mNormalisationFactor = 1.0f;
    }
    if (mLevelReferenceValue == -1.0f)
        Diagnostics::Printf(
            "warning: CRPGCalc::Load - level-reference-value -1 in %s leaves levels without effect\n",
            fileName.c_str());

    // Drops the levels of an earlier load. Level 1 has no element of its own, so the first "level"
    // element in the file describes level 2.
    mLevels.assign(1, SLevelInfo{});
    if (root)
        for (xml_node* level = root->first_node("level"); level; level = level->next_sibling("level"))
        {
            SLevelInfo info;
            info.reqXp = ChildNumber(document, level, "req-xp", 0);
            info.attrPoints = ChildNumber(document, level, "attr-points", 0);
            info.skillPoints = ChildNumber(document, level, "skill-points", 0);
            mLevels.push_back(info);
        }
}

const SLevelInfo& CRPGCalc::GetLevelInfo(int level) const
{
    if (level < 1 || static_cast<size_t>(level) > mLevels.size())
        return mPastTheTable;
    return mLevels[static_cast<size_t>(level) - 1];
}

float CRPGCalc::CalculateModifiedValue(const CAspectBatch& aspects, float value, int modifiers) const
{
    if (modifiers == 0)
        return value;
    float factor = 1.0f;
    // A reference of -1 would divide by zero: the level then counts for nothing.
    if ((modifiers & aLevel) && mLevelReferenceValue != -1.0f)
    {
        // Level 1 always gives a factor of 1. With a reference of 9, level 11 gives (11 + 9) / 10
        // = 2, squared to 4.
        const float t = (aspects.Get(aLevel) + mLevelReferenceValue) / (mLevelReferenceValue + 1.0f);
        factor = t * t;
    }
    // The level has its own curve above, so the loop starts after it. The named aspects multiply:
    // with a normalisation factor of 100, aspects of 50 and 200 give 0.5 x 2 = 1.
    for (int aspect = aScale; aspect <= Aspects::lastAspect; aspect <<= 1)
        if (modifiers & aspect)
            factor = (aspects.Get(aspect) / mNormalisationFactor) * factor;

    // When both marks are set and the factor is not 0, inv wins and log is not looked at.
    if ((modifiers & Aspects::modInv) && factor != 0.0f)
        return value / factor;
    if (modifiers & Aspects::modLog)
    {
        // This is the value raised to the power of the factor: 100 with a factor of 0.5 gives 10.
        if (value > 0.0f)
            return std::exp(factor * std::log(value));
        Diagnostics::Printf(
            "[WARNING] CRPGCalc::CalculateModifiedValue - cant calculate logarithm from non-positive "
            "value %f\n",
            value);
        return value;
    }
    return value * factor;
}

float CRPGCalc::CalculateResistedDamage(const CAspectBatch& aspects, float value, int damageType) const
{
    const int resistance = GetResistanceAspect(damageType);
    if (resistance == noAspect)
        return value;
    // With a normalisation factor of 100, a resistance of 100 leaves half the damage and 200 a
    // quarter; a negative one raises it, -100 to double.
    return std::exp(std::log(0.5f) * (aspects.Get(resistance) / mNormalisationFactor)) * value;
}
