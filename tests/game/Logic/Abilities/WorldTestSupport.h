#ifndef WORLDTESTSUPPORT_H
#define WORLDTESTSUPPORT_H

#include "CRand.h"
#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/GameWindow.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <memory>
#include <string>
#include <vector>

// An open 16 x 16 map of the fixture game's tiles written and loaded, its
// real registry and quadtree, the engine generator seeded, and the test commands to record
// what effects run.
class LoadedWorldTest : public testing::Test
{
protected:
    LoadedWorldTest()
    {
        MapTest::Start();
        CRand::GetSingleton()->Seed(7);
        EXPECT_TRUE(Map::CMapManager::BuildEmptyMapXml(16, 16, "data/maps/open16.xml"));
        EXPECT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/open16.xml", true, ""));
    }
    ~LoadedWorldTest() override { CPhysicalManager::GetSingleton()->KillAll(true); }

    // A plain actor of the category at the point, filed in the quadtree.
    static CActor* MakeActor(const sf::Vector2f& position, uint32_t category = PHYSICAL_MONSTER,
                             float radius = 0.5f, int rotation = 0, const std::wstring& name = L"")
    {
        CActor* actor = CPhysicalManager::GetSingleton()->Create<CActor>(name);
        actor->mCategory = category;
        actor->SetRadius(radius);
        actor->SetRotation(rotation);
        actor->SetPosition(position, true);
        Refile();
        return actor;
    }

    // The quadtree finds physicals where they stood at its last refile.
    static void Refile()
    {
        if (CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree())
            tree->Refile();
    }

    // Steps of the running world at the game's fixed step, each followed by
    // the registry's removal of the dead.
    static void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            CLogic::GetSingleton()->StepPhysics(0.025f);
            CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
        }
    }

    template <typename T>
    static std::vector<T*> Living()
    {
        std::vector<T*> found;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (T* typed = dynamic_cast<T*>(physical); typed && !physical->mDead)
                found.push_back(typed);
        return found;
    }

    static std::vector<CBullet*> Bullets() { return Living<CBullet>(); }

    // The effect compiled from the element; the handle lives as long as the
    // test.
    const CEffectHandle* LoadEffect(const std::string& element)
    {
        XmlDocument document(folder.Write("effect" + std::to_string(handles.size()) + ".xml", element),
                             "effect");
        handles.emplace_back(CEffectManager::GetSingleton()->LoadEffect(document, document.GetRoot()));
        EXPECT_NE(handles.back(), nullptr) << element;
        return handles.back().get();
    }

    // Recorded calls of the test command whose first token is the word.
    static std::vector<std::vector<std::wstring>> Recorded(const std::wstring& word)
    {
        std::vector<std::vector<std::wstring>> calls;
        for (const std::vector<std::wstring>& call : ConsoleTest::Calls())
            if (call.size() > 1 && call[1] == word)
                calls.push_back(call);
        return calls;
    }

    // Pixels that differ between the two frames in the square of that side
    // around the point (pixels).
    static int ChangedPixels(const sf::Image& before, const sf::Image& after, sf::Vector2f centre, int side)
    {
        int changed = 0;
        const sf::Vector2u size = after.getSize();
        for (int y = static_cast<int>(centre.y) - side / 2; y < static_cast<int>(centre.y) + side / 2; ++y)
            for (int x = static_cast<int>(centre.x) - side / 2; x < static_cast<int>(centre.x) + side / 2;
                 ++x)
                if (x >= 0 && y >= 0 && static_cast<unsigned>(x) < size.x &&
                    static_cast<unsigned>(y) < size.y &&
                    before.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) !=
                        after.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)))
                    ++changed;
        return changed;
    }

    // The fixture game's walled map in a 640 x 640 window showing tiles 0
    // to 10; what the drawable manager draws of it.
    static void ShowWalledMap()
    {
        ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/arena16.xml", true, ""));
        CCamera* camera = CCamera::GetSingleton();
        camera->SetZoom(1.0f);
        camera->SetViewCenter(sf::Vector2f(320.0f, 320.0f));
    }
    static sf::Image Frame(GameWindow& window)
    {
        Map::CMapManager::GetSingleton()->FrameStarted(0.025f);
        window.Clear();
        CDrawableManager::GetSingleton()->DrawAll(&window.Window());
        return window.Capture();
    }

    TempFolder folder;
    std::vector<std::unique_ptr<CEffectHandle>> handles;
};

#endif
