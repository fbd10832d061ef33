/*
 * Runs conditions the way a map does: an element is read from a file into a CCondition, then
 * written back as text or asked for its answer with Check. The world the answers depend on is the
 * shared CPhysicalManager, where a physical is found by name. Conditions that remember live in the
 * shared CConditionManager, so those tests first change the world, then call FrameStarted, and
 * only then Check. A plain "is" condition answers from the present state without such a step.
 */
#include "Logic/conditions/CCondition.h"
#include "Logic/conditions/CConditionManager.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace
{
// A condition read from a "cond" element written into a temporary file.
std::unique_ptr<CCondition> ReadCondition(const std::string& xml)
{
    // The folder and the document end with this function, while the condition is returned, so a
    // test can rely only on what LoadFromXml stored in the condition.
    TempFolder folder;
    const std::string path = folder.Write("cond.xml", xml);
    XmlDocument document(path, "cond");
    auto condition = std::make_unique<CCondition>();
    condition->LoadFromXml(document, document.GetRoot());
    return condition;
}

// The depth sets the leading tabs: at 1 the element gets one and its children two, at 0 the
// element gets none.
std::string Written(const CCondition& condition, int depth)
{
    std::ostringstream out;
    condition.Serialize(depth, out);
    return out.str();
}

// Being both types lets the condition find it by name as a physical and then ask it IsEnabled as a
// region. It starts disabled, so a test can tell a region that was found from one that is
// triggered.
struct FakeRegion : CPhysical, IConditionRegion
{
    explicit FakeRegion(const std::wstring& name) : CPhysical(name) {}
    bool IsEnabled() const override { return enabled; }
    bool enabled = false;
};
} // namespace

TEST(CCondition, ReadsAndWritesEveryType)
{
    struct Case
    {
        std::string xml;
        int type, check;
        std::string written;
    };
    // Two cases do not write back just what they read: "clear" without a parameter gains the
    // default "hostiles", and "none" is written without any param element.
    const Case cases[] = {
        {"<cond check=\"once\"><type>killed</type><param>boss</param></cond>", CCondition::Killed,
         CCondition::Once,
         "\t<cond check=\"once\">\n\t\t<type>killed</type>\n\t\t<param>boss</param>\n\t</cond>\n"},
        {"<cond check=\"isnt\"><type>time-elapsed</type><param>2.5</param></cond>", CCondition::TimeElapsed,
         CCondition::Isnt,
         "\t<cond check=\"isnt\">\n\t\t<type>time-elapsed</type>\n\t\t<param>2.5</param>\n\t</cond>\n"},
        {"<cond check=\"is\"><type>clear</type></cond>", CCondition::Clear, CCondition::Is,
         "\t<cond check=\"is\">\n\t\t<type>clear</type>\n\t\t<param>hostiles</param>\n\t</cond>\n"},
        {"<cond check=\"is\"><type>none</type></cond>", CCondition::None, CCondition::Is,
         "\t<cond check=\"is\">\n\t\t<type>none</type>\n\t</cond>\n"},
        {"<cond check=\"is\"><type>region-triggered</type><param>exit</param></cond>",
         CCondition::RegionTriggered, CCondition::Is,
         "\t<cond check=\"is\">\n\t\t<type>region-triggered</type>\n\t\t<param>exit</param>\n\t</cond>\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        auto condition = ReadCondition(c.xml);
        EXPECT_EQ(condition->mType, c.type);
        EXPECT_EQ(condition->mCheck, c.check);
        EXPECT_EQ(Written(*condition, 1), c.written);
    }
}

TEST(CCondition, UnknownTextsWarnAndFallBack)
{
    // Must stand before the read, because both warnings come while the element is loaded.
    RecordedDiagnostics diagnostics;
    auto condition = ReadCondition("<cond check=\"maybe\"><type>sunny</type><param>x</param></cond>");
    const std::string err = diagnostics.Text();
    EXPECT_NE(err.find("WARNING: unable to parse condition type: sunny"), std::string::npos);
    EXPECT_NE(err.find("WARNING: unable to check type: maybe"), std::string::npos);
    EXPECT_EQ(condition->mType, CCondition::None);
    EXPECT_EQ(condition->mCheck, CCondition::Is);
    // A condition of type None does not hold, so a misspelt type leaves it unmet instead of met.
    EXPECT_FALSE(condition->Check());
}

TEST(CCondition, OnceAndNeverAreRegisteredAndLatch)
{
    auto once = ReadCondition("<cond check=\"once\"><type>killed</type><param>boss</param></cond>");
    auto never = ReadCondition("<cond check=\"never\"><type>killed</type><param>boss</param></cond>");
    auto is = ReadCondition("<cond check=\"is\"><type>killed</type><param>boss</param></cond>");
    // An index of -1 means the manager does not hold the condition. Only "once" and "never" need a
    // latch, so the "is" condition stays out.
    EXPECT_GE(once->mIndex, 0);
    EXPECT_GE(never->mIndex, 0);
    EXPECT_EQ(is->mIndex, -1);

    // The boss is created after the conditions were read, so its name has to be looked up later,
    // not while loading.
    CPhysical* boss = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"boss");
    CConditionManager* manager = CConditionManager::GetSingleton();
    manager->FrameStarted(0.025f);
    // "never" is the opposite of the same latch: with no kill seen yet, "once" is false and
    // "never" true.
    EXPECT_FALSE(once->Check());
    EXPECT_TRUE(never->Check());

    boss->Kill();
    manager->FrameStarted(0.025f);
    EXPECT_TRUE(once->Check());
    EXPECT_FALSE(never->Check());
    EXPECT_TRUE(is->Check());

    // The dead physical is swept: the test stops holding, the latches remember.
    CPhysicalManager::GetSingleton()->KillAll(true);
    manager->FrameStarted(0.025f);
    EXPECT_FALSE(is->Check());
    EXPECT_TRUE(once->Check());
    EXPECT_FALSE(never->Check());

    // The boss is gone by now, so nothing sets the cleared latches again and both answers return
    // to their starting values.
    manager->ResetAll();
    EXPECT_FALSE(once->Check());
    EXPECT_TRUE(never->Check());
}

TEST(CCondition, RegionTriggeredFollowsTheNamedRegionWhileItLives)
{
    auto condition =
        ReadCondition("<cond check=\"is\"><type>region-triggered</type><param>gate</param></cond>");
    // No physical is called "gate" yet; the missing region counts as not triggered.
    EXPECT_FALSE(condition->Check());
    FakeRegion* region = CPhysicalManager::GetSingleton()->Create<FakeRegion>(L"gate");
    EXPECT_FALSE(condition->Check());
    region->enabled = true;
    EXPECT_TRUE(condition->Check());
    CPhysicalManager::GetSingleton()->KillAll(true);
    EXPECT_FALSE(condition->Check());
    // The condition does not own the region. Its reference turns null when the region dies, so no
    // later Check follows a dead pointer.
    EXPECT_EQ(condition->mRegion.Get(), nullptr);
}

TEST(CConditionManager, UnregisterMovesTheLastIntoTheHole)
{
    CCondition a, b, c;
    CConditionManager* manager = CConditionManager::GetSingleton();
    manager->Register(&a);
    manager->Register(&b);
    manager->Register(&c);
    // The indices start as a 0, b 1, c 2. Removing 0 moves c into slot 0 and must update its
    // mIndex, while b keeps 1. These numbers need a manager that is empty when the test begins.
    manager->Unregister(a.mIndex);
    EXPECT_EQ(a.mIndex, -1);
    EXPECT_EQ(c.mIndex, 0);
    EXPECT_EQ(b.mIndex, 1);
    // Neither 7, past the two that remain, nor -1, the index of an unregistered condition, may
    // remove anything.
    manager->Unregister(7);
    manager->Unregister(-1);
    EXPECT_EQ(manager->GetConditions().size(), 2u);
}

// Region names come from map attributes, which may hold any character: the
// written parameter is escaped and reads back as the same name.
TEST(CCondition, ANameWithMarkupCharactersIsWrittenEscaped)
{
    auto condition = ReadCondition("<cond check=\"is\"><type>region-triggered</type>"
                                   "<param>R&amp;D &lt;lab&gt; \"north\"</param></cond>");
    // In memory the name is plain text. Escaping happens only on writing, and there the quotes
    // stay as they are because they stand in element text, not in an attribute.
    EXPECT_EQ(condition->mName, "R&D <lab> \"north\"");
    const std::string written = Written(*condition, 0);
    EXPECT_EQ(written, "<cond check=\"is\">\n\t<type>region-triggered</type>\n"
                       "\t<param>R&amp;D &lt;lab&gt; \"north\"</param>\n</cond>\n");
    EXPECT_EQ(ReadCondition(written)->mName, condition->mName);
}
