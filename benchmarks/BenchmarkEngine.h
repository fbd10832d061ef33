#ifndef BENCHMARKENGINE_H
#define BENCHMARKENGINE_H

#include <SFML/System/Vector2.hpp>

#include <filesystem>
#include <string>

class CPlayer;
class CSingletonCleaner;

// What every benchmark program sets up around its runs: a folder of its own
// for the files it writes (removed at the end), the engine's services with
// their user folder there, and the logic in the editor's state.
class BenchmarkEngine
{
public:
    // `name` tells the folders of two benchmark programs apart.
    explicit BenchmarkEngine(const std::string& name);
    ~BenchmarkEngine();
    BenchmarkEngine(const BenchmarkEngine&) = delete;
    BenchmarkEngine& operator=(const BenchmarkEngine&) = delete;

    const std::filesystem::path& Folder() const { return mFolder; }

    // Writes a file the benchmarks read; says why on the error stream when
    // it cannot.
    static bool WriteFile(const std::string& path, const std::string& text);

    // A bare player of the given number at a place (no picture, a 0.4 tile
    // radius), registered with the player manager as a game's would be.
    static CPlayer* AddPlayer(int number, const sf::Vector2f& at);

private:
    CSingletonCleaner* mCleaner;
    std::filesystem::path mFolder;
};

#endif
