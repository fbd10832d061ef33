#ifndef EFFECTTESTSUPPORT_H
#define EFFECTTESTSUPPORT_H

#include "Logic/CActor.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "commands/CCommands.h"
#include "support/ConsoleTestSupport.h"
#include "support/EffectCountersCheck.h"
#include "support/RecordingEffectWorld.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

// Effects run on real actors at the game's fixed step, with the actors'
// operations, the bleeder, graphics and sound recorded and the real command
// interpreter. When the test ends every actor it made is gone and every
// effect record with it.
class EffectExecutionTest : public EffectCountersCheck
{
protected:
    static constexpr float kStep = 0.025f;

    EffectExecutionTest()
    {
        ConsoleTest::RegisterTestCommands();
        ConsoleTest::Calls().clear();
    }

    void TearDown() override
    {
        actors.clear();
        handles.clear();
        EffectCountersCheck::TearDown();
    }

    // The effect compiled from the element; the handle lives as long as the
    // test.
    const CEffectHandle& Load(const std::string& element)
    {
        XmlDocument document(folder.Write("effect" + std::to_string(handles.size()) + ".xml", element),
                             "effect");
        CEffectHandle* handle = manager->LoadEffect(document, document.GetRoot());
        EXPECT_NE(handle, nullptr) << element;
        handles.emplace_back(handle ? handle : new CEffectHandle(-1));
        return *handles.back();
    }

    CActor* MakeActor(const std::wstring& name = L"monster", uint32_t category = 0x4)
    {
        actors.push_back(std::make_unique<CActor>(name));
        actors.back()->mCategory = category;
        return actors.back().get();
    }

    // Updates the actor's effects `steps` times at the fixed step.
    static void Step(CActor* actor, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            actor->mAppliedEffects.Update(kStep);
    }

    static size_t Attached(CActor* actor) { return actor->mAppliedEffects.GetEntries().size(); }

    CEffectManager* manager = CEffectManager::GetSingleton();
    RecordingEffectWorld world;
    TempFolder folder;
    std::vector<std::unique_ptr<CEffectHandle>> handles;
    std::vector<std::unique_ptr<CActor>> actors;
};

#endif
