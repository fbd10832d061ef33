/*
 * Files are served by name, from loose files on disk first and from a packed archive second, and
 * the same class packs and extracts archives. Open checks the header, the entries and their layout
 * on local copies, then takes over the index, reads the name list and fills the cache through
 * FindArchived. Later reads use that same lookup, in which a member is found by the hash of its
 * name alone. mFileNames drives Save and Extract while mCache holds bytes by hash, so code that
 * adds or removes a file must update both.
 */
#include "resourcemanager/VFSReader.h"

#include "Utils/AtomicWriteFile.h"
#include "Utils/Diagnostics.h"
#include "Utils/FileUtils.h"
#include "Utils/Hash.h"
#include "Utils/StringUtils.h"

#include <zlib.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace System
{
namespace IO
{
const char* const VFSReader::kNameList = "$$filenames$$";

namespace
{
namespace fs = std::filesystem;

// Deflate cannot expand data by more than this factor; a larger recorded
// original size is a lie that would only cost a huge allocation.
constexpr uint64_t kMaxInflateRatio = 1032;

// Builds the number byte by byte, so the result depends neither on the host's byte order nor on
// the alignment of p. The bytes 00 01 00 00 give 1 << 8 = 256. Each cast comes before its shift,
// as a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t GetU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t GetU64(const unsigned char* p)
{
    return static_cast<uint64_t>(GetU32(p)) | (static_cast<uint64_t>(GetU32(p + 4)) << 32);
}

// The inverse of GetU32, lowest byte first: 28 is appended as 1C 00 00 00.
void PutU32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

void PutU64(std::vector<unsigned char>& out, uint64_t v)
{
    // The low half goes first, the order in which GetU64 joins them.
    PutU32(out, static_cast<uint32_t>(v & 0xFFFFFFFFu));
    PutU32(out, static_cast<uint32_t>(v >> 32));
}

FileData CopyToFileData(const char* bytes, size_t length)
{
    FileData file;
    // The extra byte also keeps the array from being null for an empty file, so a file of length 0
    // still tests as found and only a default FileData tests as missing.
    file.data = std::make_unique<char[]>(length + 1);
    // An empty vector may hand over a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (length > 0)
        std::memcpy(file.data.get(), bytes, length);
    file.data[length] = '\0';
    file.length = length;
    return file;
}

// Why the header cannot describe an archive of `fileSize` bytes, or "".
std::string CheckHeader(const VFSHeader& h, uint64_t fileSize)
{
    if (std::memcmp(h.signature, "VFS\0", 4) != 0)
        return "bad signature";
    if (h.version != VFSReader::kVersion)
        return "unknown version " + std::to_string(h.version);
    if (h.headerSize != VFSReader::kHeaderSize || h.entrySize != VFSReader::kEntrySize ||
        h.tableOffset != VFSReader::kHeaderSize)
        return "unexpected header layout";
    // Computed in 64 bits so that no entry count can wrap it: 3 entries give 28 + 24 * 3 = 100.
    // Open sizes its table buffer by this count, so the comparison with the file size also bounds
    // that allocation.
    const uint64_t tableEnd = VFSReader::kHeaderSize + uint64_t(VFSReader::kEntrySize) * h.entryCount;
    if (tableEnd > fileSize)
        return "entry table larger than the file";
    if (h.dataOffset != tableEnd)
        return "data offset does not follow the entry table";
    return std::string();
}

// Why the entry cannot be served from an archive of `fileSize` bytes, or "".
std::string CheckEntry(const VFSEntry& e, uint64_t dataOffset, uint64_t fileSize)
{
    // The 64-bit dataOffset widens the whole sum, so large 32-bit fields cannot wrap around to a
    // small value. With data at 100, an offset of 50 and 30 stored bytes, the file must have at
    // least 180 bytes.
    if (dataOffset + e.offset + e.storedSize > fileSize)
        return "its bytes lie outside the archive";
    if (e.flags & VFSReader::kCompressed)
    {
        // Ten stored bytes may claim at most 10 * 1032 + 64 = 10384 bytes. Both sides are widened
        // first, as the product could exceed 32 bits.
        if (uint64_t(e.originalSize) > uint64_t(e.storedSize) * kMaxInflateRatio + 64)
            return "its recorded size cannot come from its compressed bytes";
    }
    else if (e.originalSize != e.storedSize)
        return "its stored and original sizes differ";
    return std::string();
}

// Why the members cannot be served side by side, or "": each member's stored
// bytes are its own. Members sharing one run of bytes would let a small file
// inflate its run once for each of them.
std::string CheckLayout(const std::vector<VFSEntry>& entries)
{
    // Indices are sorted instead of the entries, which keep their table order. Members without
    // stored bytes occupy nothing, so they are left out and may have the same offset as another.
    std::vector<size_t> order;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].storedSize > 0)
            order.push_back(i);
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return entries[a].offset < entries[b].offset; });
    // Once sorted by offset, comparing neighbours is enough: if two runs overlap anywhere, some
    // adjacent pair does too. A run of 100 bytes at offset 0 followed by one at 90 is refused,
    // while one at 100 only touches it and passes.
    for (size_t k = 1; k < order.size(); ++k)
    {
        const VFSEntry& before = entries[order[k - 1]];
        const VFSEntry& after = entries[order[k]];
        if (uint64_t(before.offset) + before.storedSize > after.offset)
        {
            char why[96];
            std::snprintf(why, sizeof why, "members %016" PRIx64 " and %016" PRIx64 " share stored bytes",
                          before.hash, after.hash);
            return why;
        }
    }
    return std::string();
}

// Archive names are paths relative to the extraction folder; anything that
// could climb out of it is refused before the file system is touched.
bool IsRelativeInside(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    // Each part between separators is compared whole, so "a/../b" is refused while "a/..b" passes.
    // A backslash separates parts on every platform, because Extract turns it into a slash in the
    // directory part.
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
} // namespace

VFSReader::VFSReader()
{
    Diagnostics::Line("VFSReader::VFSReader()");
    // The result is not needed: without an archive the reader still exists and ReadFile serves
    // loose files.
    Open("data.vfs");
}

VFSReader::~VFSReader()
{
    Diagnostics::Line("VFSReader::~VFSReader()");
}

// Everything up to the size check works on local variables, and the members are assigned only
// after the last refusal. A new check that can fail belongs before the assignment of mHeader, or a
// refused second archive would disturb the first.
bool VFSReader::Open(const std::string& path)
{
    if (!IsRegularFile(path))
    {
        Diagnostics::Printf("WARNING: VFS file %s not found. Continuing happily...\n", path.c_str());
        return false;
    }
    std::ifstream stream(path, std::ios::in | std::ios::binary);
    std::error_code ec;
    const uint64_t fileSize = fs::file_size(path, ec);
    if (!stream.is_open() || ec)
    {
        Diagnostics::Printf("warning: VFSReader::Open - cannot read %s\n", path.c_str());
        return false;
    }

    unsigned char raw[kHeaderSize];
    VFSHeader header;
    std::string problem;
    if (!stream.read(reinterpret_cast<char*>(raw), kHeaderSize))
        problem = "shorter than its header";
    else
    {
        std::memcpy(header.signature, raw, 4);
        header.version = GetU32(raw + 4);
        header.headerSize = GetU32(raw + 8);
        header.entrySize = GetU32(raw + 12);
        header.entryCount = GetU32(raw + 16);
        header.tableOffset = GetU32(raw + 20);
        header.dataOffset = GetU32(raw + 24);
        problem = CheckHeader(header, fileSize);
    }
    std::vector<unsigned char> table;
    if (problem.empty())
    {
        // No seek is needed before this read: the stream stands just past the 28 header bytes, and
        // CheckHeader has required the table to start there.
        table.resize(size_t(header.entryCount) * kEntrySize);
        if (!table.empty() &&
            !stream.read(reinterpret_cast<char*>(table.data()), std::streamsize(table.size())))
            problem = "cannot read the entry table";
    }
    if (!problem.empty())
    {
        Diagnostics::Printf("warning: VFSReader::Open - %s is not a valid archive (%s), ignored\n",
                            path.c_str(), problem.c_str());
        return false;
    }

    std::vector<VFSEntry> entries;
    entries.reserve(header.entryCount);
    for (uint32_t i = 0; i < header.entryCount; ++i)
    {
        const unsigned char* p = table.data() + size_t(i) * kEntrySize;
        VFSEntry e;
        e.hash = GetU64(p);
        e.flags = GetU32(p + 8);
        e.storedSize = GetU32(p + 12);
        e.originalSize = GetU32(p + 16);
        e.offset = GetU32(p + 20);
        // A bad entry is dropped alone and the others are still served. This happens before
        // CheckLayout and the size sum, so a dropped entry counts in neither of them.
        const std::string why = CheckEntry(e, header.dataOffset, fileSize);
        if (!why.empty())
        {
            Diagnostics::Printf("warning: VFSReader::Open - %s: entry %u ignored, %s\n", path.c_str(), i,
                                why.c_str());
            continue;
        }
        entries.push_back(e);
    }
    if (const std::string why = CheckLayout(entries); !why.empty())
    {
        Diagnostics::Printf("warning: VFSReader::Open - %s is not a valid archive (%s), ignored\n",
                            path.c_str(), why.c_str());
        return false;
    }
    // Members are inflated at opening and kept for the life of the process,
    // those of archives opened before too: what the new members add up to
    // and what the reader holds already is the most all of them can cost,
    // known before a byte is inflated. A member whose bytes are held already
    // is served from them and never inflated again; the name list is
    // replaced by the new archive's.
    const uint64_t nameList = SuperFastHash64(kNameList);
    // The old name list is left out because it is erased further down, before the new one is read.
    const uint64_t held = HeldBytes(nameList);
    uint64_t inflated = 0;
    // Two entries with the same hash are both counted although the cache keeps one of them, so the
    // sum is an upper bound. With 200 MiB held, new members of 56 MiB are accepted and one byte
    // more is refused.
    for (const VFSEntry& e : entries)
        if (e.hash == nameList || mCache.count(e.hash) == 0)
            inflated += e.originalSize;
    if (held + inflated > kMaxInflatedBytes)
    {
        if (held == 0)
            Diagnostics::Printf("warning: VFSReader::Open - %s is refused: its members inflate to %" PRIu64
                                " bytes, more than the %" PRIu64 " an archive may take\n",
                                path.c_str(), inflated, kMaxInflatedBytes);
        else
            Diagnostics::Printf("warning: VFSReader::Open - %s is refused: its members inflate to %" PRIu64
                                " bytes, which with the %" PRIu64 " held already is more than the %" PRIu64
                                " the reader may hold\n",
                                path.c_str(), inflated, held, kMaxInflatedBytes);
        return false;
    }

    // A second archive replaces the first one's index; names already listed
    // (and bytes already inflated) stay.
    mHeader = header;
    mEntries = std::move(entries);
    // The stream stays open along with the index, as ReadEntry seeks in it whenever a member is
    // not cached yet.
    mStream = std::move(stream);
    mArchivePath = path;
    mOpened = true;

    // The name list always comes from the archive itself: a stray loose file
    // of that name must not rename every member.
    mCache.erase(nameList);
    // FindArchived needs mOpened, mEntries and the stream, so this comes after their assignment.
    // An archive without a readable list still counts as opened, and its members can be read by
    // anyone who knows their names.
    if (const std::vector<char>* list = FindArchived(nameList); list && !list->empty())
    {
        const std::string text(list->begin(), list->end());
        size_t added = 0;
        size_t start = 0;
        bool afterTab = false;
        // A line holds a hash, a tab and a name, and a field is taken only when a tab stands
        // before it. In "12\tmap.xml\n" the tab after "12" sets afterTab, "map.xml" is stored, and
        // the newline clears the flag again. The written hash is skipped, as lookups hash the name
        // afresh.
        while (start <= text.size())
        {
            size_t end = text.find_first_of("\t\n", start);
            if (end == std::string::npos)
                end = text.size();
            if (afterTab && end > start)
            {
                mFileNames.push_back(text.substr(start, end - start));
                ++added;
            }
            afterTab = end < text.size() && text[end] == '\t';
            start = end + 1;
        }
        Diagnostics::Printf("Read %d files from VFS\n", static_cast<int>(added));
    }

    // Inflate now what will be read later, so reads cost a lookup and a copy.
    for (const std::string& name : mFileNames)
    {
        // FindArchived is called for its effect of filling the cache, and the order of the
        // conditions spares names that have a loose file. A name found in neither place costs a
        // warning and does not fail the opening.
        if (!IsRegularFile(name) && !FindArchived(SuperFastHash64(name)))
            Diagnostics::Printf("WARNING: file %s not found in files or VFS. Continuing happily...\n",
                                name.c_str());
    }
    return true;
}

bool VFSReader::ReadEntry(const VFSEntry& entry, std::vector<char>& out)
{
    std::vector<char> stored(entry.storedSize);
    // A failed or short read leaves error bits on the stream, and later reads would fail as well
    // until they are cleared.
    mStream.clear();
    // Widened before the addition, since the data offset and the entry offset can together pass 4
    // GiB.
    mStream.seekg(std::streamoff(uint64_t(mHeader.dataOffset) + entry.offset));
    if (!stored.empty() && !mStream.read(stored.data(), std::streamsize(stored.size())))
    {
        Diagnostics::Printf("warning: VFSReader::ReadFile - cannot read entry %016" PRIx64 " of %s\n",
                            entry.hash, mArchivePath.c_str());
        return false;
    }
    if (!(entry.flags & kCompressed))
    {
        out = std::move(stored);
        return true;
    }
    out.assign(entry.originalSize, '\0');
    // The data pointer of an empty vector may be null, so zlib is given this address in its place,
    // with a length of zero.
    char dummy = 0;
    // The length goes in as the room available and comes back as the bytes produced. A member that
    // inflates to more than its recorded size runs out of room and gives an error, and one that
    // inflates to less is caught by the comparison below.
    uLongf length = entry.originalSize;
    const int result = uncompress(reinterpret_cast<Bytef*>(out.empty() ? &dummy : out.data()), &length,
                                  reinterpret_cast<const Bytef*>(stored.empty() ? &dummy : stored.data()),
                                  uLong(stored.size()));
    if (result != Z_OK || length != entry.originalSize)
    {
        Diagnostics::Printf("warning: VFSReader::ReadFile - entry %016" PRIx64 " of %s is corrupted (%s)\n",
                            entry.hash, mArchivePath.c_str(),
                            result != Z_OK ? zError(result) : "size mismatch");
        out.clear();
        return false;
    }
    return true;
}

// Adds up the cache afresh on each call, so AddFile, RemoveFile and Clear have no running total to
// maintain.
uint64_t VFSReader::HeldBytes(uint64_t except) const
{
    uint64_t held = 0;
    for (const auto& [hash, bytes] : mCache)
        if (hash != except)
            held += bytes.size();
    return held;
}

// The pointer leads into mCache. Map nodes do not move when others are inserted, so it stays valid
// until that member is erased or replaced, or the cache is cleared. The cache is asked before
// mOpened, which lets files given to AddFile be found with no archive open.
const std::vector<char>* VFSReader::FindArchived(uint64_t hash)
{
    if (auto it = mCache.find(hash); it != mCache.end())
        return &it->second;
    if (!mOpened)
        return nullptr;
    // A damaged entry does not end the search, as a later one with the same hash may be intact.
    // Failures are not remembered, so the next request reads the archive again.
    for (const VFSEntry& entry : mEntries)
    {
        if (entry.hash != hash)
            continue;
        std::vector<char> bytes;
        if (ReadEntry(entry, bytes))
            return &mCache.emplace(hash, std::move(bytes)).first->second;
    }
    return nullptr;
}

FileData VFSReader::ReadFile(const std::string& name)
{
    if (IsRegularFile(name))
    {
        std::vector<char> buffer;
        std::string error;
        // A loose file that exists but cannot be read ends the lookup here: the archive's copy is
        // not used in its place.
        if (!ReadFileToBuffer(name, buffer, error))
        {
            Diagnostics::Printf("warning: VFSReader::ReadFile - %s\n", error.c_str());
            return FileData();
        }
        // The last byte of the buffer is left out of the length, as CopyToFileData appends its own
        // 0.
        return CopyToFileData(buffer.data(), buffer.size() - 1);
    }
    if (const std::vector<char>* bytes = FindArchived(SuperFastHash64(name)))
        return CopyToFileData(bytes->data(), bytes->size());
    Diagnostics::Printf("WARNING: file %s not found in files or VFS. Continuing happily...\n", name.c_str());
    return FileData();
}

// Looks at the list alone, by exact name. A loose file that is not listed gives false, although
// ReadFile would serve it.
bool VFSReader::Contains(const std::string& name) const
{
    for (const std::string& listed : mFileNames)
        if (listed == name)
            return true;
    return false;
}

// A name already listed is removed first, so it moves to the end of the list instead of appearing
// twice. While a loose file of that name exists, ReadFile returns that file and not these bytes.
// They count as held when Open next weighs an archive.
bool VFSReader::AddFile(const std::string& name, const char* bytes, size_t length)
{
    if (Contains(name) && !RemoveFile(name))
        return false;
    mFileNames.push_back(name);
    mCache[SuperFastHash64(name)] = std::vector<char>(bytes, bytes + length);
    return true;
}

bool VFSReader::RemoveFile(const std::string& name)
{
    for (auto it = mFileNames.begin(); it != mFileNames.end(); ++it)
    {
        if (*it != name)
            continue;
        // Erasing invalidates the iterator, so the function returns without going on with the
        // loop.
        mFileNames.erase(it);
        mCache.erase(SuperFastHash64(name));
        return true;
    }
    return false;
}

// Files added in memory are forgotten along with the archive. Afterwards ReadFile finds loose
// files only, until Open or AddFile is called again.
void VFSReader::Clear()
{
    mFileNames.clear();
    mCache.clear();
    mEntries.clear();
    mHeader = VFSHeader();
    if (mStream.is_open())
        mStream.close();
    mArchivePath.clear();
    mOpened = false;
}

FileData VFSReader::ReadForSave(const std::string& name)
{
    // The name list was just built in memory; a loose file must not replace it.
    if (name == kNameList)
    {
        const std::vector<char>* list = FindArchived(SuperFastHash64(name));
        return list ? CopyToFileData(list->data(), list->size()) : FileData();
    }
    return ReadFile(name);
}

bool VFSReader::Save(const std::string& path)
{
    std::string list;
    for (const std::string& name : mFileNames)
        list += std::to_string(SuperFastHash64(name)) + "\t" + name + "\n";
    // From here on the list is an ordinary member, packed by the loop in WriteArchive. It must be
    // added before the names are counted, or the table would have no room for its entry.
    AddFile(kNameList, list.data(), list.size());

    auto fail = [&](const std::string& why)
    {
        Diagnostics::Printf("error: VFSReader::Save - cannot write %s: %s\n", path.c_str(), why.c_str());
        return false;
    };

    const uint64_t count = mFileNames.size();
    const uint64_t dataOffset = kHeaderSize + uint64_t(kEntrySize) * count;
    // The header stores this offset in 32 bits, which allows 178956969 entries: 28 + 24 *
    // 178956969 = 4294967284, and one more would pass the limit.
    if (dataOffset > UINT32_MAX)
        return fail("too many files");

    std::string cause;
    const bool saved = AtomicWriteFile(
        path, [&](std::ostream& out, std::string& why) { return WriteArchive(out, dataOffset, why); }, cause);
    return saved || fail(cause);
}

bool VFSReader::WriteArchive(std::ostream& out, uint64_t dataOffset, std::string& why)
{
    // The entry table is known only once every member is packed: its room is
    // reserved first and filled last.
    const std::vector<char> placeholder(size_t(dataOffset), '\0');
    if (!out.write(placeholder.data(), std::streamsize(placeholder.size())))
        return false;

    std::vector<VFSEntry> entries;
    entries.reserve(mFileNames.size());
    uint64_t offset = 0;
    for (const std::string& name : mFileNames)
    {
        // Loose files win here too, so the new archive takes their present contents over those
        // packed earlier.
        const FileData file = ReadForSave(name);
        if (!file)
        {
            why = "no data for " + name;
            return false;
        }
        // Tested before the casts below: the entry's size field has 32 bits, and so has uLong on
        // some platforms.
        if (file.length > UINT32_MAX)
        {
            why = name + " is too large";
            return false;
        }
        // compressBound gives the worst case, which is a little more than the input for data that
        // does not shrink. compress then overwrites packedSize with the real size, and only that
        // many bytes are written.
        uLongf packedSize = compressBound(uLong(file.length));
        std::vector<Bytef> packed(packedSize);
        if (compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(file.data.get()),
                     uLong(file.length)) != Z_OK)
        {
            why = "cannot compress " + name;
            return false;
        }
        // Keeps both 32-bit casts below exact, as neither the offset nor the packed size can
        // exceed their sum.
        if (offset + packedSize > UINT32_MAX)
        {
            why = "archive larger than 4 GiB";
            return false;
        }
        if (!out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packedSize)))
            return false;
        VFSEntry entry;
        entry.hash = SuperFastHash64(name);
        entry.flags = kCompressed;
        entry.storedSize = uint32_t(packedSize);
        entry.originalSize = uint32_t(file.length);
        entry.offset = uint32_t(offset);
        entries.push_back(entry);
        offset += packedSize;
    }

    std::vector<unsigned char> head;
    head.reserve(size_t(dataOffset));
    head.insert(head.end(), {'V', 'F', 'S', '\0'});
    PutU32(head, kVersion);
    PutU32(head, kHeaderSize);
    PutU32(head, kEntrySize);
    PutU32(head, uint32_t(entries.size()));
    // The header size is written a second time as the table offset, because the table follows the
    // header directly. The order of these calls must match the positions from which Open decodes
    // the fields.
    PutU32(head, kHeaderSize);
    PutU32(head, uint32_t(dataOffset));
    // The loop above left one entry for each name, so the head comes to exactly dataOffset bytes
    // and fills the reserved room: 3 members give 28 + 72 = 100.
    for (const VFSEntry& e : entries)
    {
        PutU64(head, e.hash);
        PutU32(head, e.flags);
        PutU32(head, e.storedSize);
        PutU32(head, e.originalSize);
        PutU32(head, e.offset);
    }
    out.seekp(0);
    return bool(out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size())));
}

bool VFSReader::Extract(const std::string& folder)
{
    std::error_code ec;
    // Links in the existing part of the path are resolved and the rest is only normalised, so the
    // folder need not exist yet. Targets are resolved the same way below, which makes the two
    // comparable.
    const fs::path base = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec || folder.empty())
    {
        Diagnostics::Printf("warning: VFSReader::Extract - cannot use the folder %s\n", folder.c_str());
        return false;
    }
    bool complete = true;
    // Names are copied: reading may not change the list, but a copy costs
    // nothing next to the file contents.
    const std::vector<std::string> names = mFileNames;
    for (const std::string& name : names)
    {
        const size_t slash = name.find_last_of("/\\");
        const std::string directory = slash == std::string::npos ? std::string() : name.substr(0, slash);
        const std::string fileName = slash == std::string::npos ? name : name.substr(slash + 1);
        std::string relative = directory;
        for (char& c : relative)
            if (c == '\\')
                c = '/';

        // Joining an absolute path would replace the base, so the result is checked after it is
        // resolved and before anything is created.
        fs::path target = base;
        if (!relative.empty())
            target /= relative;
        target /= fileName;
        const fs::path resolved = fs::weakly_canonical(target, ec);
        // Both the name and the resolved path are tested, because a link already present in the
        // folder can lead out of it without any ".." in the name. One refused name does not stop
        // the others.
        if (!IsRelativeInside(name) || fileName.empty() || fileName == "." || ec ||
            !IsPathWithin(base, resolved) || resolved == base)
        {
            Diagnostics::Printf(
                "warning: VFSReader::Extract - refusing %s: it does not name a file inside %s\n",
                name.c_str(), folder.c_str());
            complete = false;
            continue;
        }

        const FileData file = ReadFile(name);
        if (!file)
        {
            complete = false;
            continue;
        }
        // Success is judged by the error code, as the return value is also false when the
        // directory exists already.
        fs::create_directories(resolved.parent_path(), ec);
        std::string cause;
        // The view carries the length, so zero bytes inside the file do not cut it short and the
        // closing 0 is not written.
        if (ec || !AtomicWriteFile(resolved.string(), std::string_view(file.data.get(), file.length), cause))
        {
            Diagnostics::Printf("warning: VFSReader::Extract - cannot write %s\n", resolved.string().c_str());
            complete = false;
        }
    }
    return complete;
}
} // namespace IO
} // namespace System
