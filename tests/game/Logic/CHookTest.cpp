/*
 * Checks hooks, fixed physicals that carry their template's effect and have a picture only when
 * they are made in the editor. The first test makes one hook in the editor state and one in play
 * and compares them; the second has the template dress a cursor displayable for the preview.
 */
#include "Logic/CHook.h"

#include "Logic/CHookTemplate.h"
#include "Logic/CLogic.h"
#include "Logic/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "commands/CCommands.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using System::Resource::CResourceManager;

TEST(CHookTest, AHookCarriesItsTemplatesEffectAndIsSeenOnlyInTheEditor)
{
    FixtureData::InstallGame();
    ConsoleTest::RegisterTestCommands();
    // The record of calls is shared between tests, so it is emptied before this one counts.
    ConsoleTest::Calls().clear();
    TempFolder folder;
    auto* hooks = dynamic_cast<CHookTemplate*>(CResourceManager::GetSingleton()->GetTemplate(folder.Write(
        "hook.xml", "<root type=\"hook\"><effect type=\"console\"><text>test-record hooked $X</text>"
                    "</effect></root>")));
    ASSERT_NE(hooks, nullptr);
    ASSERT_NE(hooks->mEffect, nullptr);

    // The state is set before the hook is made, since creation decides whether it gets an icon;
    // the hook made below in play has none.
    CLogic::GetSingleton()->SetState(L"editor", L"set-logic-state");
    CPhysical* shown = hooks->CreatePhysical(L"anchor");
    ASSERT_NE(dynamic_cast<CHook*>(shown), nullptr);
    // The name passed to CreatePhysical is not kept: a hook stays unnamed.
    EXPECT_EQ(shown->mName, L"");
    EXPECT_EQ(shown->mCategory, PHYSICAL_HOOK);
    EXPECT_EQ(shown->mLayer, CPhysical::kDefaultLayer);
    EXPECT_NE(shown->GetAppliedEffects(), nullptr);
    EXPECT_EQ(shown->GetAppliedEffects()->GetAttached(), shown);
    ASSERT_NE(shown->mDisplayable, nullptr);
    EXPECT_EQ(shown->mDisplayable->GetStaticImageName(), CHook::kEditorIcon);
    // The effect lasts on the hook: a console effect runs once a second, in
    // the hook's updates, not at once.
    EXPECT_TRUE(ConsoleTest::Calls().empty());
    EXPECT_EQ(shown->GetAppliedEffects()->GetEntries().size(), 1u);

    CLogic::GetSingleton()->SetState(L"playing", L"set-logic-state");
    CPhysical* hidden = hooks->CreatePhysical(L"");
    EXPECT_EQ(hidden->mDisplayable, nullptr);
    // A hook does not move.
    hidden->mVelocity = sf::Vector2f(1.0f, 0.0f);
    // One second is enough for one run of the effect, and at this velocity a moving physical would
    // reach (1, 0). Only this hook is updated, so a single word is recorded.
    hidden->Update(1.0f);
    EXPECT_EQ(hidden->mPosition, sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"hooked"});
}

TEST(CHookTest, ThePreviewShowsTheIconInFrontOfThePhysicals)
{
    FixtureData::InstallGame();
    auto* hooks = dynamic_cast<CHookTemplate*>(
        CResourceManager::GetSingleton()->GetTemplate("data/physicals/hooks/hook.xml"));
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(hooks->mEffect, nullptr);
    // Starts at depth 50 so that the change to the preview layer can be seen.
    CDisplayable* cursor = CDrawableManager::GetSingleton()->CreateDisplayable(50);
    hooks->SetupPreview(cursor);
    EXPECT_EQ(cursor->GetStaticImageName(), CHook::kEditorIcon);
    EXPECT_EQ(cursor->GetZIndex(), CHookTemplate::kPreviewLayer);
    // The drawable manager made the cursor, so it is handed back there.
    CDrawableManager::GetSingleton()->DestroyDrawable(cursor);
}
