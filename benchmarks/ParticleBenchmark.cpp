// One frame of particles: the manager's step plus drawing every live particle
// into a real window (under the test display), at 10,000 and 50,000 live
// particles in systems of 250 that have been warmed up until every slot
// lives. The time is milliseconds per frame; items per second are particles
// per second.
#include "CGame.h"
#include "CGameOptions.h"
#include "CRand.h"
#include "Rendering/CCamera.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CParticleSystem.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/Hash.h"
#include "Utils/Random.h"
#include "Utils/Units.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr int kSystemSize = 250;
constexpr unsigned kWidth = 800;
constexpr unsigned kHeight = 600;

sf::RenderWindow* gWindow = nullptr;

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
}

// Four 16 x 16 dots, the renderer's rectangles, and a system of 250
// particles that never die, turn slowly and jitter in place.
void WriteTemplates(const fs::path& folder)
{
    sf::Image dots;
    dots.create(64, 16, sf::Color(255, 255, 255, 200));
    dots.saveToFile((folder / "dots.png").string());
    std::string renderer = "<root type=\"particle-renderer\"><spriterenderer images=\"dots.png\">";
    for (int i = 0; i < 4; ++i)
        renderer += "<img x-offset=\"" + std::to_string(i * 16) + "\" y-offset=\"0\" w=\"16\" h=\"16\"/>";
    WriteText(folder / "renderer.xml", renderer + "</spriterenderer></root>");
    WriteText(
        folder / "particles.xml",
        "<root type=\"particles\">"
        "<emiter name=\"steady\"><speed value=\"0.00001\"/><life min=\"1\" max=\"1\"/>"
        "<textures start=\"0\" end=\"4\"/><size min=\"0.5\" max=\"1\"/><rotation min=\"0\" max=\"360\"/>"
        "<color r=\"250\" g=\"180\" b=\"90\"/>"
        "<mods><rotation min=\"-90\" max=\"90\"/><force x-min=\"-5\" y-min=\"-5\" x-max=\"5\" y-max=\"5\"/>"
        "</mods></emiter>"
        "<affector type=\"random\" name=\"jitter\"><life min=\"0\" max=\"0\"/>"
        "<velocity x-min=\"-10\" x-max=\"10\" y-min=\"-10\" y-max=\"10\"/></affector>"
        "<particlesystem name=\"steady\" affector=\"jitter\" emiter=\"steady\" count=\"250\"/></root>");
}

// Systems spread over the view, stepped until every slot of every system
// holds a living particle.
void FillWith(int particles)
{
    part::CParticleManager* manager = part::CParticleManager::GetSingleton();
    manager->ClearAll();
    CRand::GetSingleton()->Seed(7);
    const uint64_t handle = SuperFastHash64("steady");
    for (int i = 0; i < particles / kSystemSize; ++i)
        manager->CreateSystemAt(sf::Vector2f(RandomFloatRange(0.5f, kWidth / kTileSize - 0.5f),
                                             RandomFloatRange(0.5f, kHeight / kTileSize - 0.5f)),
                                handle, 1.0e9f);
    for (bool full = false; !full;)
    {
        manager->Update(0.025f);
        full = true;
        for (const auto& system : manager->GetSystems())
            full = full && system->GetUsedCount() == kSystemSize;
    }
}

void BM_ParticleFrame(benchmark::State& state)
{
    const int particles = static_cast<int>(state.range(0));
    FillWith(particles);
    part::CParticleManager* manager = part::CParticleManager::GetSingleton();
    for (auto _ : state)
    {
        gWindow->clear();
        manager->Update(0.025f);
        manager->Draw(gWindow);
        // The frame is done only when the driver has drawn it.
        glFinish();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * particles);
    state.counters["systems"] = static_cast<double>(manager->GetSystems().size());
}
BENCHMARK(BM_ParticleFrame)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's share of a frame: the step alone, without the driver.
void BM_ParticleStep(benchmark::State& state)
{
    const int particles = static_cast<int>(state.range(0));
    FillWith(particles);
    part::CParticleManager* manager = part::CParticleManager::GetSingleton();
    for (auto _ : state)
        manager->Update(0.025f);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * particles);
}
BENCHMARK(BM_ParticleStep)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    auto cleaner = std::make_unique<CSingletonCleaner>();
    const fs::path folder = fs::temp_directory_path() / ("hv-particle-benchmark-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    WriteTemplates(folder);

    auto window =
        std::make_unique<sf::RenderWindow>(sf::VideoMode(kWidth, kHeight), "particles", sf::Style::None);
    gWindow = window.get();
    CGameOptions::GetSingleton()->SetUserFolder(folder.string());
    CGameOptions::GetSingleton()->SetVideoSize(kWidth, kHeight);
    CGame::GetSingleton()->mWindow = gWindow;
    CCamera::GetSingleton()->SetZoom(1.0f);
    CCamera::GetSingleton()->SetViewCenter(sf::Vector2f(kWidth / 2.0f, kHeight / 2.0f));
    const bool ready = part::renderer::CSpriteRenderer::GetSingleton()->LoadConfig("renderer.xml") &&
                       part::CParticleManager::GetSingleton()->LoadTemplates("particles.xml");
    if (!ready)
    {
        std::fprintf(stderr, "the particle templates did not load\n");
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    part::CParticleManager::GetSingleton()->ClearAll();
    CGame::GetSingleton()->mWindow = nullptr;
    window.reset();
    cleaner.reset();
    fs::current_path(previous);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
