#include "FuzzEngine.h"

#include "Rendering/Effects/CGraphicalEffect.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Utils/Hash.h"
#include "Utils/XmlDocument.h"

// Any file read as particle templates, as the particle renderer's
// configuration and as the effects-system file of the graphical effects.
// Every particle system the file defines runs for a second and is drawn;
// then a few graphical effects are shown and run.

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzServices();
    StartFuzzWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteInput("input.xml", data, size);
    part::CParticleManager* particles = part::CParticleManager::GetSingleton();
    sf::RenderWindow* window = CGame::GetSingleton()->mWindow;

    if (particles->LoadTemplates(path))
    {
        const XmlDocument document(path, "root");
        int systems = 0;
        for (xml_node* node = document.GetChild("particlesystem"); node && systems < 8;
             node = node->next_sibling("particlesystem"), ++systems)
            particles->CreateSystemAt(sf::Vector2f(2.0f, 2.0f),
                                      SuperFastHash64(document.GetString("name", node)), 1.0f);
        for (int step = 0; step < 40; ++step)
            particles->Update(0.025f);
        particles->Draw(window);
        particles->ClearAll();
    }

    part::renderer::CSpriteRenderer::GetSingleton()->LoadConfig(path);
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    if (effects->Init(path))
    {
        // Particle effects among them: they use the file's templates.
        for (const char* name : {"blood-splat", "bullet-explosion", "smoke", "magic-circle"})
            effects->ShowEffect(CGraphicalEffect::Setup(name), sf::Vector2f(2.0f, 2.0f), nullptr, nullptr);
        for (int step = 0; step < 40; ++step)
            effects->FrameStarted(0.025f);
        effects->ClearEffects();
    }
    return 0;
}
