#ifndef VFSREADER_H
#define VFSREADER_H

#include "Utils/CSingleton.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace System
{
namespace IO
{
// A file's bytes as handed out by the reader: a copy owned by the holder,
// followed by one 0 byte that `length` does not count. Empty (null data) when
// the file was found nowhere.
struct FileData
{
    std::unique_ptr<char[]> data;
    size_t length = 0;

    explicit operator bool() const { return data != nullptr; }
};

// The 28-byte header of a packed archive, every number little-endian.
struct VFSHeader
{
    char signature[4] = {};
    uint32_t version = 0;
    uint32_t headerSize = 0;
    uint32_t entrySize = 0;
    uint32_t entryCount = 0;
    uint32_t tableOffset = 0;
    uint32_t dataOffset = 0;
};

// One 24-byte entry of the archive's table.
struct VFSEntry
{
    uint64_t hash = 0;
    uint32_t flags = 0;
    uint32_t storedSize = 0;
    uint32_t originalSize = 0;
    // Counted from the header's data offset.
    uint32_t offset = 0;
};

// The packed data archive "data.vfs". Data files are served by name: a loose
// file on disk always wins; only a name found nowhere on disk is looked up in
// the archive, by the hash of its name, and inflated once into a cache. The
// reader also edits, writes and extracts archives.
//
// Archives are untrusted input: a header or entry that does not describe
// bytes inside the file is refused with a warning, and an entry that does not
// inflate to its recorded size is treated as absent. An archive whose members
// share stored bytes, or would inflate to more than what kMaxInflatedBytes
// leaves once the bytes the reader holds already are counted, is refused
// whole with one warning; the game then runs from loose files.
class VFSReader : public CSingleton<VFSReader>
{
    friend class CSingleton<VFSReader>;

public:
    static constexpr uint32_t kVersion = 256;
    static constexpr uint32_t kHeaderSize = 28;
    static constexpr uint32_t kEntrySize = 24;
    static constexpr uint32_t kCompressed = 1;
    // The most an archive's members, once inflated, and what the reader
    // holds already (members of archives opened before, which a second
    // archive keeps, and files added) may add up to: an archive's members are
    // held in memory from its opening on.
    static constexpr uint64_t kMaxInflatedBytes = uint64_t(256) << 20;
    // The archive member that lists the names of all the others.
    static const char* const kNameList;

    // Reads an archive's index and inflates every member that has no loose
    // counterpart. False (and the reader unchanged) when the file is missing,
    // is not a valid archive or would take the reader past
    // kMaxInflatedBytes.
    bool Open(const std::string& path);
    FileData ReadFile(const std::string& name);
    bool Contains(const std::string& name) const;
    bool AddFile(const std::string& name, const char* bytes, size_t length);
    bool RemoveFile(const std::string& name);
    void Clear();
    // Writes every listed file into a new archive at `path`, through
    // "<path>.tmp" renamed over the target; false with an error line when any
    // step fails, the target then untouched.
    bool Save(const std::string& path);
    // Writes every listed file below `folder`. Names that would land outside
    // it are refused; false when any file was refused or could not be written.
    bool Extract(const std::string& folder);

    bool IsOpened() const { return mOpened; }
    const std::vector<std::string>& GetFileNames() const { return mFileNames; }

private:
    VFSReader();
    ~VFSReader() override;

    // What the cache holds, but for the member of hash `except`.
    uint64_t HeldBytes(uint64_t except) const;
    // The cached bytes of the first intact archive entry of that hash,
    // inflating it on first use; null when there is none.
    const std::vector<char>* FindArchived(uint64_t hash);
    bool ReadEntry(const VFSEntry& entry, std::vector<char>& out);
    FileData ReadForSave(const std::string& name);
    // The archive's bytes, for Save; false with the cause when a member
    // cannot be packed (a failed stream carries its own).
    bool WriteArchive(std::ostream& out, uint64_t dataOffset, std::string& why);

    bool mOpened = false;
    VFSHeader mHeader;
    std::vector<VFSEntry> mEntries;
    std::ifstream mStream;
    std::string mArchivePath;
    std::vector<std::string> mFileNames;
    std::map<uint64_t, std::vector<char>> mCache;
};
} // namespace IO
} // namespace System

#endif
