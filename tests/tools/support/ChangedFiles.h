#ifndef CHANGEDFILES_H
#define CHANGEDFILES_H

#include <SFML/Graphics/Color.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CEditorHarness;

// What another program does to the files of the game under a running editor
// (a text editor, a checkout), and what the canvas then shows of them.
namespace ChangedFiles
{
// Another program's write: in place, not through the editor's own writer.
void WriteOutside(const std::string& path, const std::string& bytes);
// The map's text with one more sprite (a rock) before its end.
std::string WithARock(const std::string& map);
// The crate's template text with its scale set to that size.
std::string CrateOfSize(const std::string& crate, const std::string& size);

// The sizes the crates of the world are drawn at.
std::vector<float> CrateSizes();
// Whether the canvas, drawn now, shows the picture of that colour at the
// middle of the first crate, through the crate's tint.
testing::AssertionResult CrateDrawnIn(CEditorHarness& harness, const sf::Color& picture);
} // namespace ChangedFiles

#endif
