/*
 * Evaluates the yes/no tests of "cond" elements and reads and writes them as XML. Loading settles
 * the type first, then the one parameter that type uses, then the check kind. Check() answers from
 * mState and mLatch: an unregistered condition (mIndex below 0) refreshes them itself on each call
 * that needs them, while a registered one leaves that to CConditionManager calling Update(). Once
 * mLatch is set it stays set until a reset.
 */
#include "Logic/conditions/CCondition.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/conditions/CConditionManager.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlEscape.h"

namespace
{
// The position is the enum value ("killed" at 4 is Killed). ConditionTypeText() and
// ConditionCheckText() repeat the table sizes as 5 and 4, so a new entry must change those too.
const char* const kTypeTexts[] = {"none", "clear", "time-elapsed", "region-triggered", "killed"};
const char* const kCheckTexts[] = {"is", "isnt", "once", "never"};

template <size_t N>
int ParseFromTable(const char* const (&table)[N], const std::string& text, const char* warning)
{
    // Entry 0 is the fallback and is left out of the search: its own text gives 0 silently, while
    // any other unknown text, an empty one included, gives 0 with a warning.
    for (size_t i = 1; i < N; ++i)
        if (text == table[i])
            return static_cast<int>(i);
    if (text != table[0])
        Diagnostics::Printf(warning, text.c_str());
    return 0;
}

void Tabs(int depth, std::ostream& out)
{
    for (int i = 0; i < depth; ++i)
        out << '\t';
}
} // namespace

int ParseConditionType(const std::string& text)
{
    return ParseFromTable(kTypeTexts, text, "WARNING: unable to parse condition type: %s\n");
}

int ParseConditionCheck(const std::string& text)
{
    return ParseFromTable(kCheckTexts, text, "WARNING: unable to check type: %s\n");
}

const char* ConditionTypeText(int type)
{
    return type >= 0 && type < 5 ? kTypeTexts[type] : kTypeTexts[0];
}

const char* ConditionCheckText(int check)
{
    return check >= 0 && check < 4 ? kCheckTexts[check] : kCheckTexts[0];
}

CCondition::~CCondition()
{
    Diagnostics::Printf("~CCondition() at %p\n", static_cast<void*>(this));
    // The manager holds a raw pointer, which would dangle if it stayed in the list. Asking for an
    // existing manager only avoids creating one during shutdown.
    if (mIndex >= 0)
        if (CConditionManager* manager = CConditionManager::GetSingletonIfExists())
            manager->Unregister(mIndex);
}

void CCondition::LoadFromXml(const XmlDocument& document, xml_node* element)
{
    if (!element)
        element = document.GetRoot();
    // A missing child gives no text (the getters would read the root instead).
    auto childText = [&](const char* name)
    {
        xml_node* child = element ? document.GetChild(name, element) : nullptr;
        return child ? document.GetString("", child) : std::string();
    };
    mType = ParseConditionType(childText("type"));
    // Set before ParseParam(), which returns early on an empty text: a clear condition without a
    // param then waits for monsters and lairs to be gone.
    mFilter = mType == Clear ? (PHYSICAL_MONSTER | PHYSICAL_LAIR) : 0;
    ParseParam(childText("param"));
    mCheck = ParseConditionCheck(element ? document.GetString("check", element) : std::string("is"));
    // Only the kinds that need a memory are registered; the index test keeps a second load from
    // registering the condition twice.
    if ((mCheck == Once || mCheck == Never) && mIndex < 0)
        CConditionManager::GetSingleton()->Register(this);
}

void CCondition::ParseParam(const std::string& text)
{
    if (text.empty())
        return;
    switch (mType)
    {
    case Clear:
        mFilter = ParsePhysicalFilter(text);
        break;
    case TimeElapsed:
        mSeconds = StringToFloat(text);
        break;
    case RegionTriggered:
    case Killed:
        mName = text;
        break;
    default:
        break;
    }
}

void CCondition::WriteParams(int depth, std::ostream& out) const
{
    if (mType == None)
        return;
    Tabs(depth, out);
    out << "<param>";
    switch (mType)
    {
    case Clear:
        out << PhysicalFilterToString(mFilter);
        break;
    case TimeElapsed:
        out << FloatToString(mSeconds);
        break;
    default:
        // Names come from map attributes, which may hold any character.
        out << EscapeXmlText(mName);
        break;
    }
    out << "</param>\n";
}

void CCondition::Serialize(int depth, std::ostream& out) const
{
    Tabs(depth, out);
    out << "<cond check=\"" << ConditionCheckText(mCheck) << "\">\n";
    Tabs(depth + 1, out);
    out << "<type>" << ConditionTypeText(mType) << "</type>\n";
    WriteParams(depth + 1, out);
    Tabs(depth, out);
    out << "</cond>\n";
}

bool CCondition::Evaluate()
{
    switch (mType)
    {
    case Clear:
    {
        // Without a quadtree there is nothing left to find, so the map counts as clear.
        CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree();
        return !tree || !tree->HasCategory(mFilter);
    }
    case TimeElapsed:
        // Strictly later: with mSeconds at 30, a map time of 30 is still false.
        return mSeconds < Map::CMapManager::GetSingleton()->GetMapTime();
    case RegionTriggered:
        // The lookup is kept once it succeeds and tried again while it fails; a physical of that
        // name that is no region gives null as well.
        if (!mRegion)
            mRegion = dynamic_cast<IConditionRegion*>(
                CPhysicalManager::GetSingleton()->FindPhysical(StringToWString(mName)));
        return mRegion && mRegion->IsEnabled();
    case Killed:
    {
        CPhysical* physical = CPhysicalManager::GetSingleton()->FindPhysical(StringToWString(mName));
        // A name that finds no physical is false, so the dead one must still be known to the
        // manager.
        return physical && physical->IsDead();
    }
    default:
        return false;
    }
}

void CCondition::Update()
{
    mState = Evaluate();
    // The latch only rises here: a state that was true for one update is remembered after mState
    // falls back to false.
    if (!mLatch)
        mLatch = mState;
}

bool CCondition::Check()
{
    switch (mCheck)
    {
    case Isnt:
        if (mIndex < 0)
            Update();
        return !mState;
    // True from the first time the state held, even if that was between two calls and only
    // Update() saw it.
    case Once:
        if (mLatch)
            return true;
        if (mIndex < 0)
            Update();
        mLatch = mState;
        return mState;
    // The mirror of Once: true until the state has held one time, then false for good.
    case Never:
        if (mLatch)
            return false;
        if (mIndex < 0)
            Update();
        mLatch = mState;
        return !mState;
    default:
        if (mIndex < 0)
            Update();
        return mState;
    }
}

void CCondition::Reset()
{
    mLatch = false;
    mState = false;
    mRegion = nullptr;
}
