#ifndef FIXTUREDATA_H
#define FIXTUREDATA_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The files tests read live under tests/data in the source tree, which no test
// may ever write into: they are copied into the test's working directory.
namespace FixtureData
{
// The fixture game (tests/data/game: maps, templates, images, animations,
// locale, fonts, console scripts, configuration) copied to `folder`/data,
// where the engine looks for its data; `folder` defaults to the working
// directory. Replaces whatever data/ was there.
void InstallGame(const std::filesystem::path& folder = ".");

// The editor program's own files (editor/: icons and help pages) copied to
// `folder`/editor.
void InstallEditorFiles(const std::filesystem::path& folder = ".");

// The shipped sample game (the repository's data/) copied to `folder`/data:
// only for the smoke test that the program starts on the real data.
void InstallShippedGame(const std::filesystem::path& folder = ".");

// Where a file or folder of tests/data is in the source tree, by its path
// there ("fonts/DejaVuSans.ttf"): to be read, or copied, never written.
std::filesystem::path Path(const std::string& relative);

// A file or folder of tests/data, by its path there ("maps/truncated.xml"),
// copied to the path it has in the source tree, below `folder`; returns that
// path relative to `folder` ("tests/data/maps/truncated.xml").
std::string Install(const std::string& relative, const std::filesystem::path& folder = ".");
} // namespace FixtureData

// A test fixture whose working directory holds the fixture game before
// anything of the test, its members included, is built (services read their
// files when they are created).
class FixtureGameTest : public testing::Test
{
protected:
    FixtureGameTest() { FixtureData::InstallGame(); }
};

#endif
