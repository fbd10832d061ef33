#ifndef BENCHMARKENGINE_H
#define BENCHMARKENGINE_H

#include <filesystem>
#include <string>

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

private:
    CSingletonCleaner* mCleaner;
    std::filesystem::path mFolder;
};

#endif
