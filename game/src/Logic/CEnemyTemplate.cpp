/*
 * Reads a monster description and builds monsters from it. ReadXml gathers AI scheme names,
 * bestiary texts and the sight range; CreatePhysical initialises a new enemy as an actor, then
 * draws its scheme and sight radius at random, so two monsters of one template can differ.
 */
#include "Logic/CEnemyTemplate.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Utils/Diagnostics.h"
#include "Utils/Random.h"
#include "Utils/StringUtils.h"

bool CEnemyTemplate::ReadXml(const XmlDocument& document)
{
    if (!HasType(document, "enemy"))
        return false;
    CActorTemplate::ReadXml(document);
    // Emptied first, so that reading the template again does not append to the old names.
    mAISchemes.clear();
    for (xml_node* ai = document.GetChild("ai"); ai; ai = ai->next_sibling("ai"))
        mAISchemes.push_back(StringToWString(document.GetString("name", ai)));
    mBestiaryName.clear();
    mBestiaryDesc.clear();
    if (xml_node* bestiary = document.GetChild("bestiary"))
    {
        xml_node* name = document.GetChild("name", bestiary);
        xml_node* desc = document.GetChild("desc", bestiary);
        mBestiaryName = name ? document.GetString("value", name) : std::string();
        mBestiaryDesc = desc ? document.GetString("value", desc) : std::string();
    }
    xml_node* sight = document.GetChild("sight");
    mHasSight = sight != nullptr;
    mSightMin = mHasSight ? document.GetFloat("min", sight, 0.0f) : 0.0f;
    mSightMax = mHasSight ? document.GetFloat("max", sight, 0.0f) : 0.0f;
    return true;
}

CPhysical* CEnemyTemplate::CreatePhysical(const std::wstring& name)
{
    CEnemy* enemy = CPhysicalManager::GetSingleton()->Create<CEnemy>(name);
    if (!enemy)
        return nullptr;
    enemy->mCategory = PHYSICAL_MONSTER;
    InitActor(enemy, RandomFloat());
    if (!mAISchemes.empty())
    {
        const std::wstring& scheme = mAISchemes[RandomRange(0, static_cast<uint32_t>(mAISchemes.size()))];
        CAIScheme* found = CAISchemeManager::GetSingleton()->GetScheme(scheme);
        // An empty name and "none" raise no warning; like an unknown name, they may pass a null
        // scheme on to the AI.
        if (!found && !scheme.empty() && scheme != L"none" && !mReportedUnknownScheme)
        {
            mReportedUnknownScheme = true;
            Diagnostics::Printf("warning: %s names the unknown AI scheme \"%s\"; its monsters will not act\n",
                                mFileName.c_str(), WStringToUtf8(scheme).c_str());
        }
        CActorAI::SetScheme(enemy->GetAI(), found, 1.0f);
    }
    // A range of 4 to 8 and a draw of 0.5 give a radius of 6. Without a range the AI keeps the
    // radius it already has.
    if (mHasSight)
        enemy->GetAI()->mSightRadius = Lerp(mSightMin, mSightMax, RandomFloat());
    return enemy;
}
