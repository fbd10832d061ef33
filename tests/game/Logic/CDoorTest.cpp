#include "Logic/CDoor.h"

#include "Logic/CDoorTemplate.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/conditions/CCondition.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/animations/CAnimationManager.h"
#include "commands/CCommands.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

using System::Resource::CResourceManager;

namespace
{
// Doors of a template with the given "anim" elements, opened by the death of
// the physical "lever" and running "test-record opened" as they open.
class CDoorTest : public FixtureGameTest
{
protected:
    CDoorTest()
    {
        ConsoleTest::RegisterTestCommands();
        ConsoleTest::Calls().clear();
        lever = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"lever");
    }
    ~CDoorTest() override { CPhysicalManager::GetSingleton()->KillAll(true); }

    CDoorTemplate* Load(const std::string& anims)
    {
        const std::string file = folder.Write("door" + std::to_string(++files) + ".xml",
                                              "<root type=\"door\">" + anims + "</root>");
        return dynamic_cast<CDoorTemplate*>(CResourceManager::GetSingleton()->GetTemplate(file));
    }

    // A door of the template with the lever's condition and the opening effect.
    CDoor* Place(CDoorTemplate* doors)
    {
        const std::string object = folder.Write("object" + std::to_string(++files) + ".xml", kObject);
        document = std::make_unique<XmlDocument>(object, "obj");
        params = doors->ReadParams(*document, nullptr, nullptr);
        CDoor* door = dynamic_cast<CDoor*>(doors->CreatePhysical(L"gate"));
        doors->ApplyParams(door, params.get());
        return door;
    }

    static const SAnimation* Shown(const CDoor* door) { return door->mAnimation; }

    static const SAnimation* Anim(const char* name)
    {
        return CAnimationManager::GetSingleton()->CreateAnimationState(name);
    }

    static constexpr const char* kObject = "<obj code=\"d\" x=\"1\" y=\"1\">\n"
                                           "\t<cond check=\"is\">\n"
                                           "\t\t<type>killed</type>\n"
                                           "\t\t<param>lever</param>\n"
                                           "\t</cond>\n"
                                           "\t<effect-on-open type=\"console\">\n"
                                           "\t\t<text>test-record opened</text>\n"
                                           "\t</effect-on-open>\n"
                                           "</obj>";
    static constexpr const char* kAllFour = "<anim type=\"closed\" name=\"gate-closed\"/>"
                                            "<anim type=\"opening\" name=\"gate-opening\"/>"
                                            "<anim type=\"open\" name=\"gate-open\"/>"
                                            "<anim type=\"closing\" name=\"gate-closing\"/>";

    TempFolder folder;
    int files = 0;
    CPhysical* lever = nullptr;
    std::unique_ptr<XmlDocument> document;
    std::unique_ptr<PhysicalParams> params;
};
} // namespace

// Never updated in the frozen editor, a door is seen all the same.
TEST_F(CDoorTest, ANewDoorShowsItsClosedAnimationBeforeAnyUpdate)
{
    CDoor* door = Place(Load(kAllFour));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->mCategory, PHYSICAL_DOOR);
    EXPECT_EQ(door->mLayer, CDoor::kLayer);
    EXPECT_EQ(door->mState, CDoor::Closed);
    EXPECT_EQ(Shown(door), Anim("gate-closed"));
    ASSERT_NE(door->mDisplayable, nullptr);
    EXPECT_EQ(door->mDisplayable->GetAnimationName(), "gate-closed");
}

TEST_F(CDoorTest, ItOpensWhileItsConditionHoldsAndRunsItsEffectOnEachOpening)
{
    CDoor* door = Place(Load(kAllFour));
    ASSERT_NE(door->mCondition.Get(), nullptr);
    ASSERT_NE(door->mOnOpen, nullptr);
    door->Update(0.025f);
    EXPECT_EQ(door->mState, CDoor::Closed);
    EXPECT_EQ(Shown(door), Anim("gate-closed"));

    lever->mDead = true;
    door->Update(0.025f);
    EXPECT_EQ(door->mState, CDoor::Open);
    EXPECT_EQ(Shown(door), Anim("gate-open"));
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"opened"});
    door->Update(0.025f);
    EXPECT_EQ(ConsoleTest::Calls().size(), 1u);

    lever->mDead = false;
    door->Update(0.025f);
    EXPECT_EQ(Shown(door), Anim("gate-closed"));
    lever->mDead = true;
    door->Update(0.025f);
    EXPECT_EQ(ConsoleTest::Calls().size(), 2u);
    lever->mDead = false;
}

// The shown state starts open: a door open from the start runs no effect.
TEST_F(CDoorTest, ADoorOpenFromTheStartShowsItOpenWithoutItsEffect)
{
    lever->mDead = true;
    CDoor* door = Place(Load(kAllFour));
    EXPECT_EQ(Shown(door), Anim("gate-closed"));
    door->Update(0.025f);
    EXPECT_EQ(door->mState, CDoor::Open);
    EXPECT_EQ(Shown(door), Anim("gate-open"));
    EXPECT_TRUE(ConsoleTest::Calls().empty());
    lever->mDead = false;
}

TEST_F(CDoorTest, MissingAnimationsFallBack)
{
    // Open and closed only: the transitions borrow the state they lead to.
    CDoor* two =
        Place(Load("<anim type=\"open\" name=\"gate-open\"/><anim type=\"closed\" name=\"gate-closed\"/>"
                   "<anim type=\"ajar\" name=\"gate-opening\"/>"));
    EXPECT_EQ(two->mAnimations[CDoor::Opening], Anim("gate-open"));
    EXPECT_EQ(two->mAnimations[CDoor::Open], Anim("gate-open"));
    EXPECT_EQ(two->mAnimations[CDoor::Closing], Anim("gate-closed"));
    EXPECT_EQ(two->mAnimations[CDoor::Closed], Anim("gate-closed"));

    CDoor* four = Place(Load(kAllFour));
    EXPECT_EQ(four->mAnimations[CDoor::Opening], Anim("gate-opening"));
    EXPECT_EQ(four->mAnimations[CDoor::Closing], Anim("gate-closing"));

    // Without an open animation the door changes state, not its picture.
    CDoor* shut = Place(Load("<anim type=\"closed\" name=\"gate-closed\"/>"));
    lever->mDead = true;
    shut->Update(0.025f);
    EXPECT_EQ(shut->mState, CDoor::Open);
    EXPECT_EQ(Shown(shut), Anim("gate-closed"));
    lever->mDead = false;

    // Without any animation it has no picture at all.
    CDoor* bare = Place(Load(""));
    bare->Update(0.025f);
    EXPECT_EQ(Shown(bare), nullptr);
}

// What a map object gives a door is written back as it was read.
TEST_F(CDoorTest, ConditionAndOpeningEffectAreWrittenBack)
{
    CDoorTemplate* doors = Load(kAllFour);
    Place(doors);
    std::ostringstream out;
    doors->WriteParams(out, params.get(), 0);
    const std::string object(kObject);
    const std::string body =
        object.substr(object.find('\n') + 1, object.rfind("</obj>") - object.find('\n') - 1);
    EXPECT_EQ(out.str(), body);

    std::ostringstream none;
    doors->WriteParams(none, nullptr, 0);
    EXPECT_EQ(none.str(), "");
}

TEST(CDoorCondition, ADoorOutlivingItsConditionForgetsIt)
{
    auto condition = std::make_unique<CCondition>();
    CDoor* door = CPhysicalManager::GetSingleton()->Create<CDoor>(L"");
    door->mCondition = condition.get();
    // The editor drops the map object (and its parameters) before the
    // registry sweeps the door away.
    condition.reset();
    EXPECT_EQ(door->mCondition.Get(), nullptr);
    door->Update(0.025f);
}

// The editor may drop the map object's parameters, which loaded the opening
// effect, before the door goes: the door keeps its own handle.
TEST_F(CDoorTest, ADoorOutlivingItsParametersStillRunsItsOpeningEffect)
{
    CDoor* door = Place(Load(kAllFour));
    params.reset();
    document.reset();
    door->mConditionDriven = false;
    door->mState = CDoor::Closed;
    door->Update(0.025f);
    door->mState = CDoor::Open;
    door->Update(0.025f);
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"opened"});
}
