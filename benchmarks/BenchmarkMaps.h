#ifndef BENCHMARKMAPS_H
#define BENCHMARKMAPS_H

#include <cstddef>
#include <string>
#include <vector>

// The large maps the benchmarks measure, always the same bytes: 512 x 512
// tiles in six tile types, 20,000 decorative sprites (turned, scaled, in front
// of and behind the physicals) and 200 regions; the second map holds 20,000
// objects as well.
namespace BenchmarkMaps
{
constexpr int kSide = 512;
constexpr int kSprites = 20000;
constexpr int kRegions = 200;
constexpr int kObjects = 20000;

// The map file's text, as the map writer lays it out.
std::string BuildText(bool withObjects);

// The least any reader of the file must do, against which the loads are
// measured: read, stamp and parse the file as the map loader does
// (XmlDocument: the whole file read into memory, its text kept, the nesting
// checked, parsed in place with the engine's flags; the stamp of its
// bytes), then visit every element and attribute and split the tile codes.
// Nothing of one walk is kept for the next. The result only keeps the work
// from being optimised away.
size_t WalkFloor(const std::string& path);

// The median of the samples (seconds or bytes).
double Median(std::vector<double> samples);
} // namespace BenchmarkMaps

// What the process holds, for the memory a load adds.
namespace ProcessMemory
{
// Bytes handed out by the allocator and not freed yet.
size_t HeapInUse();
// Resident set now, and its peak since the last ResetPeak.
size_t Resident();
size_t PeakResident();
void ResetPeak();
} // namespace ProcessMemory

#endif
