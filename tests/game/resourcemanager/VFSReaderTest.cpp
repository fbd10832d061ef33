/*
 * Exercises the archive reader by saving, opening, reading and extracting archives in temporary
 * folders, then comparing bytes and diagnostics. Helpers at the top read and write little-endian
 * fields and build archives by hand, so damaged or impossible layouts can be tried without going
 * through Save. An archive is a 28-byte header, a table of 24-byte entries and a data area, with
 * member offsets counted from the start of that area. The tests share one singleton reader; the
 * fixture clears it first, and a test clears it again where earlier members must not answer for
 * later ones.
 */
#include "resourcemanager/VFSReader.h"
#include "Utils/Hash.h"
#include "support/HeapInUse.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>

using System::IO::FileData;
using System::IO::VFSReader;
using testing::HasSubstr;

namespace
{
// Builds the value from the highest byte down, so bytes 00 01 00 00 give 256. The cast to unsigned
// char keeps a byte of 0x80 or more from sign-extending into the upper bits. The caller makes sure
// that four bytes exist at the offset.
uint32_t U32At(const std::string& bytes, size_t offset)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[offset + size_t(i)]);
    return v;
}

// Joins two 32-bit halves, low half first, which is how the table stores a 64-bit name hash.
uint64_t U64At(const std::string& bytes, size_t offset)
{
    return uint64_t(U32At(bytes, offset)) | (uint64_t(U32At(bytes, offset + 4)) << 32);
}

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Overwrites four bytes in place, lowest first, so the archive keeps its size and the other fields
// keep their positions; offset + 3 must lie inside the string.
void SetU32(std::string& bytes, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The buffer is exactly as large as the expected content, so a stream that holds more fails the
// Z_OK check, and one that holds less comes back shorter after the resize and fails the caller's
// comparison.
std::string Inflate(const std::string& packed, size_t size)
{
    std::string out(size, '\0');
    uLongf length = size;
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                         reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
              Z_OK);
    out.resize(length);
    return out;
}

// A failed read turns into a marker text, so a comparison with the expected content fails readably
// instead of touching null data. The length is passed explicitly because contents may hold zero
// bytes.
std::string AsString(const FileData& file)
{
    return file ? std::string(file.data.get(), file.length) : std::string("<none>");
}

// An archive written byte by byte, independent of the reader: members stored
// uncompressed, so tests can lie about any field.
struct Member
{
    std::string name;
    std::string bytes;
};

// Appends the name list as the last member, so row i of the table is members[i] and tests can
// patch its fields by position. The list has one line per member, with the hash in decimal, a tab
// and the name, and does not list itself.
std::string BuildArchive(const std::vector<Member>& members)
{
    std::vector<Member> all = members;
    std::string list;
    for (const Member& m : members)
        list += std::to_string(SuperFastHash64(m.name)) + "\t" + m.name + "\n";
    all.push_back({VFSReader::kNameList, list});
    const uint32_t n = uint32_t(all.size());
    // The length of 4 takes in the terminating zero, which is part of the signature.
    std::string out = std::string("VFS", 4);
    // With one member plus the name list, n is 2 and the data area starts at 28 + 24 * 2 = 76.
    for (uint32_t v : {256u, 28u, 24u, n, 28u, 28u + 24u * n})
        PutU32(out, v);
    // Members lie back to back: sizes 4 and 30 get offsets 0 and 4.
    uint32_t offset = 0;
    std::string data;
    for (const Member& m : all)
    {
        const uint64_t h = SuperFastHash64(m.name);
        PutU32(out, uint32_t(h & 0xFFFFFFFFu));
        PutU32(out, uint32_t(h >> 32));
        // Flags of 0 mark the bytes as uncompressed, which is why the stored and original sizes
        // written next are equal.
        PutU32(out, 0);
        PutU32(out, uint32_t(m.bytes.size()));
        PutU32(out, uint32_t(m.bytes.size()));
        PutU32(out, offset);
        offset += uint32_t(m.bytes.size());
        data += m.bytes;
    }
    return out + data;
}

// An archive of raw table rows over a data area, for layouts no writer
// makes; the data offset follows the table unless given.
struct Row
{
    std::string name;
    uint32_t flags, stored, original, offset;
};

// Writes the rows as given, without checking that offsets and sizes agree with the data or each
// other. A negative dataOffset means the usual place right after the table; the signed 64-bit type
// leaves every 32-bit offset, 0 included, usable as an explicit value.
std::string RawArchive(const std::vector<Row>& rows, const std::string& data, int64_t dataOffset = -1)
{
    const uint32_t n = uint32_t(rows.size());
    std::string out = std::string("VFS", 4);
    for (uint32_t v : {256u, 28u, 24u, n, 28u, dataOffset < 0 ? 28u + 24u * n : uint32_t(dataOffset)})
        PutU32(out, v);
    for (const Row& row : rows)
    {
        const uint64_t h = SuperFastHash64(row.name);
        PutU32(out, uint32_t(h & 0xFFFFFFFFu));
        PutU32(out, uint32_t(h >> 32));
        for (uint32_t v : {row.flags, row.stored, row.original, row.offset})
            PutU32(out, v);
    }
    return out + data;
}

// Allocates the worst case that compressBound gives, then cuts the string to the size compress2
// reports, since callers use that size as a row's stored size.
std::string Deflate(const std::string& text)
{
    uLongf size = compressBound(text.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
              text.size(), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

// Makes the same lines as BuildArchive, for archives whose rows are written by hand and must bring
// their own list member.
std::string NameList(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += std::to_string(SuperFastHash64(name)) + "\t" + name + "\n";
    return list;
}

constexpr uint32_t kMiB = 1u << 20;
// What a refused archive may leave behind: its index and a few lines, never
// an inflated member.
constexpr size_t kRefusedArchiveHeap = 8u << 20;

// An archive of `count` members of their own, "<folder><n>", each a
// mebibyte of zeros packed to about a kilobyte: large once inflated, small
// on disk.
struct ZerosArchive
{
    std::string bytes;
    // What its members, the name list included, inflate to.
    uint64_t inflated = 0;
};

// Compresses one mebibyte once and appends a separate copy of the result per member, so no two
// members share stored bytes.
ZerosArchive MakeZerosArchive(const std::string& folder, uint32_t count)
{
    const std::string zeros = Deflate(std::string(kMiB, '\0'));
    const uint32_t run = uint32_t(zeros.size());
    std::vector<std::string> names;
    std::vector<Row> rows;
    std::string data;
    for (uint32_t i = 0; i < count; ++i)
    {
        names.push_back(folder + std::to_string(i));
        // data.size() is read before the append, so it is this member's own offset: with a run of
        // 1000 bytes the members start at 0, 1000, 2000.
        rows.push_back({names.back(), VFSReader::kCompressed, run, kMiB, uint32_t(data.size())});
        data += zeros;
    }
    const std::string list = NameList(names);
    rows.push_back(
        {VFSReader::kNameList, 0, uint32_t(list.size()), uint32_t(list.size()), uint32_t(data.size())});
    // The count is widened before multiplying, so 4096 or more members do not overflow 32 bits.
    // The name list is stored as is and adds its plain size.
    return {RawArchive(rows, data + list), uint64_t(count) * kMiB + list.size()};
}

class VFSReaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mVfs = VFSReader::GetSingleton();
        // The singleton keeps members from earlier tests until it is cleared.
        mVfs->Clear();
    }

    VFSReader* mVfs = nullptr;
    TempFolder mFolder;
};

TEST_F(VFSReaderTest, SaveWritesTheDocumentedLayoutAndReopensByteForByte)
{
    const std::string alpha = "alpha contents\n";
    std::string beta(5000, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values before repeating, zero
    // included, so handling that stops at a zero byte would be noticed.
    for (size_t i = 0; i < beta.size(); ++i)
        beta[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(mVfs->AddFile("packed/a.txt", alpha.data(), alpha.size()));
    ASSERT_TRUE(mVfs->AddFile("packed/b.bin", beta.data(), beta.size()));

    const std::string path = mFolder / "out.vfs";
    ASSERT_TRUE(mVfs->Save(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    const std::string bytes = ReadWholeFile(path);
    // Fatal, because the field reads below index straight into the bytes: the header and three
    // entries take 28 + 24 * 3 = 100.
    ASSERT_GE(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("VFS", 4));
    EXPECT_EQ(U32At(bytes, 4), 256u);
    EXPECT_EQ(U32At(bytes, 8), 28u);
    EXPECT_EQ(U32At(bytes, 12), 24u);
    EXPECT_EQ(U32At(bytes, 16), 3u);
    EXPECT_EQ(U32At(bytes, 20), 28u);
    EXPECT_EQ(U32At(bytes, 24), 100u);

    // Entries are expected in the order added, with the name list last; the list covers the two
    // files but not itself.
    const std::string names[] = {"packed/a.txt", "packed/b.bin", "$$filenames$$"};
    const std::string list = std::to_string(SuperFastHash64("packed/a.txt")) + "\tpacked/a.txt\n" +
                             std::to_string(SuperFastHash64("packed/b.bin")) + "\tpacked/b.bin\n";
    const std::string contents[] = {alpha, beta, list};
    uint32_t expectedOffset = 0;
    for (size_t i = 0; i < 3; ++i)
    {
        const size_t e = 28 + 24 * i;
        EXPECT_EQ(U64At(bytes, e), SuperFastHash64(names[i]));
        EXPECT_EQ(U32At(bytes, e + 8), 1u) << "every member is compressed";
        const uint32_t stored = U32At(bytes, e + 12);
        EXPECT_EQ(U32At(bytes, e + 16), contents[i].size());
        EXPECT_EQ(U32At(bytes, e + 20), expectedOffset);
        // Offsets count from the data area at 100, so if the first member took 23 stored bytes,
        // the second would be cut from 123.
        EXPECT_EQ(Inflate(bytes.substr(100 + expectedOffset, stored), contents[i].size()), contents[i]);
        expectedOffset += stored;
    }
    EXPECT_EQ(bytes.size(), 100u + expectedOffset);

    // Without this the members added above would still be listed, and the reads below would prove
    // nothing about the file.
    mVfs->Clear();
    RecordedDiagnostics diagnostics;
    ASSERT_TRUE(mVfs->Open(path));
    // The table has three entries, but the name list is not counted as a file.
    EXPECT_THAT(diagnostics.Text(), HasSubstr("Read 2 files from VFS\n"));
    EXPECT_EQ(mVfs->GetFileNames(), (std::vector<std::string>{"packed/a.txt", "packed/b.bin"}));
    EXPECT_TRUE(mVfs->Contains("packed/a.txt"));
    EXPECT_FALSE(mVfs->Contains("packed/A.txt"));
    EXPECT_EQ(AsString(mVfs->ReadFile("packed/a.txt")), alpha);
    const FileData first = mVfs->ReadFile("packed/b.bin");
    const FileData second = mVfs->ReadFile("packed/b.bin");
    EXPECT_EQ(AsString(first), beta);
    EXPECT_NE(first.data.get(), second.data.get()) << "each read is its own copy";
    // A zero byte follows the contents and is not counted in length.
    EXPECT_EQ(first.data[first.length], '\0');
}

TEST_F(VFSReaderTest, SavingTwiceListsTheNameListItselfAndKeepsTheCount)
{
    mVfs->AddFile("packed/a.txt", "a", 1);
    mVfs->AddFile("packed/b.txt", "b", 1);
    const std::string path = mFolder / "twice.vfs";
    ASSERT_TRUE(mVfs->Save(path));
    // The first save leaves the name list among the reader's own members, so the second packs it
    // under its own name: the count stays 3 rather than 4, and the list gains a line for itself.
    ASSERT_TRUE(mVfs->Save(path));
    const std::string bytes = ReadWholeFile(path);
    EXPECT_EQ(U32At(bytes, 16), 3u);
    mVfs->Clear();
    ASSERT_TRUE(mVfs->Open(path));
    EXPECT_TRUE(mVfs->Contains("$$filenames$$"));
    EXPECT_THAT(AsString(mVfs->ReadFile("$$filenames$$")), HasSubstr("\t$$filenames$$\n"));
}

TEST_F(VFSReaderTest, LooseFilesWinOverArchivedOnesAndAreWhatSavePacks)
{
    // The member's name is also a path on disk, which lets the same name resolve to a loose file
    // later.
    const std::string name = mFolder / "loose.txt";
    mVfs->AddFile(name, "packed", 6);
    const std::string archive = mFolder / "a.vfs";
    ASSERT_TRUE(mVfs->Save(archive));
    mVfs->Clear();
    ASSERT_TRUE(mVfs->Open(archive));
    // No such file exists on disk yet, so the archive answers.
    EXPECT_EQ(AsString(mVfs->ReadFile(name)), "packed");

    mFolder.Write("loose.txt", "loose");
    EXPECT_EQ(AsString(mVfs->ReadFile(name)), "loose");
    const std::string repacked = mFolder / "b.vfs";
    ASSERT_TRUE(mVfs->Save(repacked));

    // With the loose file gone, the last read can only be served from the repacked archive.
    std::filesystem::remove(name);
    mVfs->Clear();
    ASSERT_TRUE(mVfs->Open(repacked));
    EXPECT_EQ(AsString(mVfs->ReadFile(name)), "loose");
}

TEST_F(VFSReaderTest, EditingTheList)
{
    EXPECT_FALSE(mVfs->RemoveFile("packed/none"));
    EXPECT_TRUE(mVfs->AddFile("packed/x", "one", 3));
    // Adding a name again replaces its contents instead of listing it twice.
    EXPECT_TRUE(mVfs->AddFile("packed/x", "two", 3));
    EXPECT_EQ(mVfs->GetFileNames().size(), 1u);
    EXPECT_EQ(AsString(mVfs->ReadFile("packed/x")), "two");
    EXPECT_TRUE(mVfs->RemoveFile("packed/x"));
    EXPECT_FALSE(mVfs->Contains("packed/x"));
    RecordedDiagnostics diagnostics;
    EXPECT_FALSE(mVfs->ReadFile("packed/x"));
    EXPECT_EQ(diagnostics.Text(),
              "WARNING: file packed/x not found in files or VFS. Continuing happily...\n");
}

TEST_F(VFSReaderTest, MissingArchiveAndMissingFilesAreReportedOnce)
{
    RecordedDiagnostics diagnostics;
    EXPECT_FALSE(mVfs->Open(mFolder / "none.vfs"));
    // Take empties the record, so the exact comparison below covers the second message alone.
    EXPECT_EQ(diagnostics.Take(),
              "WARNING: VFS file " + (mFolder / "none.vfs") + " not found. Continuing happily...\n");
    EXPECT_FALSE(mVfs->ReadFile("data/no/such/file.png"));
    EXPECT_EQ(diagnostics.Text(),
              "WARNING: file data/no/such/file.png not found in files or VFS. Continuing happily...\n");
    // Folders and devices are not loose files.
    EXPECT_FALSE(mVfs->ReadFile(mFolder.Path().string()));
    // Reading this device would never reach an end.
    EXPECT_FALSE(mVfs->ReadFile("/dev/zero"));
}

TEST_F(VFSReaderTest, HostileHeadersAreRefusedAndLeaveTheReaderAsItWas)
{
    const std::string good = BuildArchive({{"packed/kept", "kept"}});
    ASSERT_TRUE(mVfs->Open(mFolder.Write("good.vfs", good)));

    struct Case
    {
        const char* label;
        std::string bytes;
    };
    // The patches below address cases by index, so a case inserted before them shifts the numbers.
    // The good archive holds two entries and its table ends at 76, so cutting at 60 falls inside
    // the second entry.
    std::vector<Case> cases = {
        {"empty", ""},
        {"short header", good.substr(0, 10)},
        {"bad signature", "XFS" + good.substr(3)},
        {"unknown version", good},
        {"wrong entry size", good},
        {"huge count", good},
        {"data offset off the table", good},
        {"table past the end", good.substr(0, 60)},
    };
    SetU32(cases[3].bytes, 4, 257);
    SetU32(cases[4].bytes, 12, 32);
    // A table of 0x10000000 entries would take 6442450944 bytes, more than 32 bits can hold.
    SetU32(cases[5].bytes, 16, 0x10000000u);
    SetU32(cases[6].bytes, 24, 999);
    for (const Case& c : cases)
    {
        RecordedDiagnostics diagnostics;
        EXPECT_FALSE(mVfs->Open(mFolder.Write("bad.vfs", c.bytes))) << c.label;
        EXPECT_THAT(diagnostics.Text(), HasSubstr("is not a valid archive")) << c.label;
    }
    // Read after all the refusals without reopening good.vfs, so the member and its name must have
    // survived every one of them.
    EXPECT_EQ(AsString(mVfs->ReadFile("packed/kept")), "kept");
    EXPECT_EQ(mVfs->GetFileNames(), std::vector<std::string>{"packed/kept"});
}

TEST_F(VFSReaderTest, EntriesThatLieAreTreatedAsAbsent)
{
    const std::string packed = []
    {
        std::string text(4000, 'x');
        uLongf size = compressBound(text.size());
        std::string out(size, '\0');
        compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                 text.size());
        out.resize(size);
        return out;
    }();
    // The compressed stream goes in with flags 0; cases that set flags to 1 turn it into a
    // compressed member. The neighbour packed/ok must stay readable throughout.
    const std::string base = BuildArchive({{"packed/m", packed}, {"packed/ok", "fine"}});
    // Entry 0 is "packed/m", stored uncompressed by BuildArchive; each case
    // edits its fields.
    const size_t e = 28;
    struct Case
    {
        const char* label;
        uint32_t flags, stored, original, offset;
        const char* message;
    };
    const uint32_t n = uint32_t(packed.size());
    // The n stored bytes inflate to exactly 4000, so 100 and 4001 miss the true size from either
    // side, and 4 bytes are too few for the stream. The 0xFFFFFFF0 case claims more than deflate
    // can ever expand n bytes to.
    const Case cases[] = {
        {"range past the end", 0, n, n, 1000000, "outside the archive"},
        {"size past the end", 0, 0x7FFFFFFF, 0x7FFFFFFF, 0, "outside the archive"},
        {"sizes disagree", 0, n, n + 1, 0, "sizes differ"},
        {"impossible ratio", 1, n, 0xFFFFFFF0u, 0, "cannot come from"},
        {"original too small", 1, n, 100, 0, "corrupted"},
        {"original too large", 1, n, 4001, 0, "corrupted"},
        {"cut short", 1, 4, 4000, 0, "corrupted"},
    };
    for (const Case& c : cases)
    {
        std::string bytes = base;
        SetU32(bytes, e + 8, c.flags);
        SetU32(bytes, e + 12, c.stored);
        SetU32(bytes, e + 16, c.original);
        SetU32(bytes, e + 20, c.offset);
        // Drops the previous case's members, which could otherwise answer for this one.
        mVfs->Clear();
        RecordedDiagnostics diagnostics;
        // A bad entry costs only that member, so Open still succeeds. The complaint may come from
        // Open or from the read, so the text is collected after both.
        EXPECT_TRUE(mVfs->Open(mFolder.Write("lie.vfs", bytes))) << c.label;
        const FileData lie = mVfs->ReadFile("packed/m");
        const std::string err = diagnostics.Text();
        EXPECT_FALSE(lie) << c.label << ": " << AsString(lie).size();
        EXPECT_THAT(err, HasSubstr(c.message)) << c.label;
        EXPECT_EQ(AsString(mVfs->ReadFile("packed/ok")), "fine") << c.label;
    }
}

TEST_F(VFSReaderTest, EveryTruncationOrFlippedByteGivesTheTrueContentOrNothing)
{
    mVfs->AddFile("packed/one", "the first member", 16);
    // The temporary string lives until the end of the statement, so the pointer is valid for the
    // whole call.
    mVfs->AddFile("packed/two", std::string(300, 'z').data(), 300);
    const std::string path = mFolder / "whole.vfs";
    ASSERT_TRUE(mVfs->Save(path));
    const std::string whole = ReadWholeFile(path);
    const std::map<std::string, std::string> truth = {{"packed/one", "the first member"},
                                                      {"packed/two", std::string(300, 'z')}};

    int served = 0;
    // Opens one copy of the archive and tries both members. Open's result is ignored because
    // refusal and success are both acceptable; what counts is that a member that is served has its
    // exact content. The served count adds up over all calls.
    auto check = [&](const std::string& bytes, const std::string& label)
    {
        mVfs->Clear();
        mVfs->Open(mFolder.Write("damaged.vfs", bytes));
        for (const auto& [name, content] : truth)
        {
            const FileData file = mVfs->ReadFile(name);
            if (file)
            {
                EXPECT_EQ(AsString(file), content) << label;
                ++served;
            }
        }
    };
    RecordedDiagnostics diagnostics;
    // Intact bytes go first, so the count of 2 shows that the check can succeed before damaged
    // copies are tried.
    check(whole, "undamaged");
    EXPECT_EQ(served, 2);
    for (size_t length = 0; length < whole.size(); ++length)
        check(whole.substr(0, length), "truncated at " + std::to_string(length));
    for (size_t i = 0; i < whole.size(); ++i)
    {
        std::string flipped = whole;
        // XOR with a nonzero value changes the byte whatever it was, so no copy stays intact by
        // accident.
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
        check(flipped, "byte " + std::to_string(i) + " flipped");
    }
    // Damage in the padding-free layout mostly loses a member, but a flipped
    // byte of another member's area leaves the rest readable.
    EXPECT_GT(served, 2);
}

TEST_F(VFSReaderTest, SaveFailuresLeaveTheTargetUntouched)
{
    mVfs->AddFile("packed/a", "a", 1);

    RecordedDiagnostics diagnostics;
    // The parent folder does not exist, and Save is expected to fail rather than create it.
    EXPECT_FALSE(mVfs->Save(mFolder / "no-such-folder/x.vfs"));
    EXPECT_THAT(diagnostics.Take(), HasSubstr("error: VFSReader::Save - cannot write"));

    // The target is a folder: renaming over it fails, nothing is left behind.
    std::filesystem::create_directories(mFolder / "dir.vfs/inner");
    diagnostics.Take();
    EXPECT_FALSE(mVfs->Save(mFolder / "dir.vfs"));
    EXPECT_THAT(diagnostics.Take(), HasSubstr("error: VFSReader::Save"));
    EXPECT_TRUE(std::filesystem::exists(mFolder / "dir.vfs/inner"));
    EXPECT_FALSE(std::filesystem::exists(mFolder / "dir.vfs.tmp"));

    // A listed member whose bytes are gone fails the save; the old archive stays.
    const std::string target = mFolder.Write("keep.vfs", "previous archive");
    mVfs->Clear();
    mVfs->AddFile("packed/a", "a", 1);
    // Byte 48 is the offset field of entry 0: 28 for the header plus 20 into the entry. Open still
    // succeeds and the name stays listed, so Save has to ask for bytes it cannot get.
    ASSERT_TRUE(mVfs->Open(mFolder.Write("bad-member.vfs",
                                         [&]
                                         {
                                             std::string b = BuildArchive({{"packed/lost", "lost"}});
                                             SetU32(b, 28 + 20,
                                                    1000000); // the member's bytes lie outside the file
                                             return b;
                                         }())));
    // Discards whatever Open reported, so the text checked next comes from Save.
    diagnostics.Take();
    EXPECT_FALSE(mVfs->Save(target));
    EXPECT_THAT(diagnostics.Text(), HasSubstr("no data for packed/lost"));
    EXPECT_EQ(ReadWholeFile(target), "previous archive");
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
}

TEST_F(VFSReaderTest, SavingOverTheOpenArchiveKeepsServingIt)
{
    mVfs->AddFile("packed/a", "first", 5);
    const std::string path = mFolder / "self.vfs";
    ASSERT_TRUE(mVfs->Save(path));
    mVfs->Clear();
    ASSERT_TRUE(mVfs->Open(path));
    mVfs->AddFile("packed/b", "second", 6);
    // At this point packed/a comes from the very archive being overwritten, so its bytes must be
    // obtained before the file is replaced.
    ASSERT_TRUE(mVfs->Save(path));
    mVfs->Clear();
    ASSERT_TRUE(mVfs->Open(path));
    EXPECT_EQ(AsString(mVfs->ReadFile("packed/a")), "first");
    EXPECT_EQ(AsString(mVfs->ReadFile("packed/b")), "second");
}

TEST_F(VFSReaderTest, ExtractWritesNamesInsideTheFolderAndRefusesTheRest)
{
    TempFolder outside;
    const std::string out = mFolder / "out";
    std::filesystem::create_directories(out);
    // The link sits inside the output folder but points outside it, so a name without any dot-dot
    // can still lead out.
    std::filesystem::create_symlink(outside.Path(), mFolder.Path() / "out" / "link");
    mFolder.Write("out/blocker", "a file where a folder is needed");

    const std::vector<Member> members = {
        {"plain.txt", "plain"},
        {"sub/dir/file.txt", "nested"},
        {"win\\style\\f.txt", "back slashes"},
        {"../escape.txt", "x"},
        {"/abs.txt", "x"},
        {"\\abs2.txt", "x"},
        {"sub/../../up.txt", "x"},
        {"link/evil.txt", "x"},
        {"sub/", "x"},
        {"blocker/inner.txt", "x"},
    };
    ASSERT_TRUE(mVfs->Open(mFolder.Write("x.vfs", BuildArchive(members))));

    RecordedDiagnostics diagnostics;
    // The result is false once a member could not be written, yet extraction goes on with the
    // others, as the files read back below show.
    EXPECT_FALSE(mVfs->Extract(out));
    const std::string err = diagnostics.Text();

    EXPECT_EQ(ReadWholeFile(out + "/plain.txt"), "plain");
    EXPECT_EQ(ReadWholeFile(out + "/sub/dir/file.txt"), "nested");
    EXPECT_EQ(ReadWholeFile(out + "/win/style/f.txt"), "back slashes");
    for (const char* refused :
         {"../escape.txt", "/abs.txt", "\\abs2.txt", "sub/../../up.txt", "link/evil.txt", "sub/"})
        EXPECT_THAT(err, HasSubstr(std::string("refusing ") + refused)) << refused;
    // This is for blocker/inner.txt: its name is acceptable, so it fails at writing instead of
    // being refused.
    EXPECT_THAT(err, HasSubstr("cannot write"));
    EXPECT_FALSE(std::filesystem::exists(mFolder / "escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(mFolder / "up.txt"));
    EXPECT_FALSE(std::filesystem::exists(outside / "evil.txt"));
    EXPECT_FALSE(std::filesystem::exists("/abs.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));

    // With only sound names the extraction is complete.
    mVfs->Clear();
    ASSERT_TRUE(mVfs->Open(mFolder.Write("y.vfs", BuildArchive({{"one.txt", "1"}}))));
    // The target folder does not exist yet, so Extract has to create it.
    EXPECT_TRUE(mVfs->Extract(mFolder / "second"));
    EXPECT_EQ(ReadWholeFile(mFolder / "second/one.txt"), "1");
}

TEST_F(VFSReaderTest, ASecondArchiveAddsItsNames)
{
    ASSERT_TRUE(mVfs->Open(mFolder.Write("1.vfs", BuildArchive({{"packed/one", "1"}}))));
    // No Clear stands between the two, since Open adds to the members already held.
    ASSERT_TRUE(mVfs->Open(mFolder.Write("2.vfs", BuildArchive({{"packed/two", "2"}}))));
    EXPECT_EQ(mVfs->GetFileNames(), (std::vector<std::string>{"packed/one", "packed/two"}));
    EXPECT_EQ(AsString(mVfs->ReadFile("packed/one")), "1");
    EXPECT_EQ(AsString(mVfs->ReadFile("packed/two")), "2");
}
// Many members naming one run of compressed zeros: a 30 KB file that would
// make the reader hold a gigabyte. It is refused whole, with one line naming
// it, before a byte is inflated; the reader keeps what it served before.
TEST_F(VFSReaderTest, MembersSharingStoredBytesAreRefusedWholeBeforeInflating)
{
    ASSERT_TRUE(mVfs->Open(mFolder.Write("good.vfs", BuildArchive({{"packed/kept", "kept"}}))));
    const std::string zeros = Deflate(std::string(kMiB, '\0'));
    const uint32_t run = uint32_t(zeros.size());

    std::vector<std::string> names;
    std::vector<Row> rows;
    for (int i = 0; i < 1000; ++i)
    {
        names.push_back("data/bomb/" + std::to_string(i));
        // Offset 0 in every row makes them all name the same run; the name list follows at offset
        // run, so it overlaps nothing.
        rows.push_back({names.back(), VFSReader::kCompressed, run, kMiB, 0});
    }
    const std::string list = NameList(names);
    rows.push_back({VFSReader::kNameList, 0, uint32_t(list.size()), uint32_t(list.size()), run});
    const std::string bomb = RawArchive(rows, zeros + list);
    // The header and table alone take 28 + 24 * 1001 = 24052 bytes; the name list makes up most of
    // the rest.
    ASSERT_LT(bomb.size(), 64u * 1024u);

    const std::string path = mFolder.Write("bomb.vfs", bomb);
    RecordedDiagnostics diagnostics;
    const size_t before = HeapInUse();
    EXPECT_FALSE(mVfs->Open(path));
    const size_t after = HeapInUse();
    // The sizes are unsigned, so a heap that shrank would wrap to a huge difference; it counts as
    // 0 instead.
    EXPECT_LT(after > before ? after - before : 0, kRefusedArchiveHeap);
    const std::string err = diagnostics.Take();
    EXPECT_THAT(err, testing::StartsWith("warning: VFSReader::Open - " + path + " is not a valid archive ("));
    EXPECT_THAT(err, HasSubstr("share stored bytes), ignored\n"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    EXPECT_EQ(mVfs->GetFileNames(), std::vector<std::string>{"packed/kept"});
    EXPECT_EQ(AsString(mVfs->ReadFile("packed/kept")), "kept");
    EXPECT_FALSE(mVfs->ReadFile("data/bomb/0"));
}

// Every member's stored bytes are its own and lie past the index; members
// laid back to back, or with room between them, are what writers make.
TEST_F(VFSReaderTest, StoredBytesMustBeEachMembersOwnAndPastTheIndex)
{
    const std::string list = NameList({"packed/a", "packed/b"});
    const uint32_t l = uint32_t(list.size());
    struct Case
    {
        const char* label;
        std::vector<Row> rows;
        std::string data;
        int64_t dataOffset;
        // Empty when the archive opens.
        const char* refusal;
    };
    // Offsets are worked out by hand against the data string. With one byte shared, packed/a takes
    // bytes 0 to 2 and packed/b 2 to 4, so byte 2 belongs to both. With one inside another,
    // packed/a takes 0 to 5 and packed/b 2 to 3. The third case lists its rows from the highest
    // offset down, so table order must not matter. With three rows the table ends at 100, which
    // puts a data offset of 52 inside it.
    const std::vector<Case> cases = {
        {"back to back",
         {{"packed/a", 0, 3, 3, 0}, {"packed/b", 0, 3, 3, 3}, {VFSReader::kNameList, 0, l, l, 6}},
         "aaabbb" + list,
         -1,
         ""},
        {"room between",
         {{"packed/a", 0, 3, 3, 0}, {"packed/b", 0, 3, 3, 5}, {VFSReader::kNameList, 0, l, l, 10}},
         "aaa..bbb.." + list,
         -1,
         ""},
        {"in the table's order or not",
         {{VFSReader::kNameList, 0, l, l, 6}, {"packed/b", 0, 3, 3, 3}, {"packed/a", 0, 3, 3, 0}},
         "aaabbb" + list,
         -1,
         ""},
        {"one byte shared",
         {{"packed/a", 0, 3, 3, 0}, {"packed/b", 0, 3, 3, 2}, {VFSReader::kNameList, 0, l, l, 6}},
         "aaabbb" + list,
         -1,
         "share stored bytes"},
        {"one inside another",
         {{"packed/a", 0, 6, 6, 0}, {"packed/b", 0, 2, 2, 2}, {VFSReader::kNameList, 0, l, l, 6}},
         "aaabbb" + list,
         -1,
         "share stored bytes"},
        {"a member over the name list",
         {{"packed/a", 0, 3, 3, 0}, {"packed/b", 0, 3, 3, 6}, {VFSReader::kNameList, 0, l, l, 6}},
         "aaabbb" + list,
         -1,
         "share stored bytes"},
        // The data area starting inside the table puts members' bytes in
        // the index.
        {"members inside the index",
         {{"packed/a", 0, 3, 3, 0}, {"packed/b", 0, 3, 3, 3}, {VFSReader::kNameList, 0, l, l, 6}},
         "aaabbb" + list,
         28 + 24,
         "data offset does not follow the entry table"},
        {"members inside the header",
         {{"packed/a", 0, 3, 3, 0}, {"packed/b", 0, 3, 3, 3}, {VFSReader::kNameList, 0, l, l, 6}},
         "aaabbb" + list,
         4,
         "data offset does not follow the entry table"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mVfs->Clear();
        const std::string path = mFolder.Write("layout.vfs", RawArchive(c.rows, c.data, c.dataOffset));
        RecordedDiagnostics diagnostics;
        // Cases that open end at the continue, so the checks after this block run for refusals
        // alone.
        if (std::string(c.refusal).empty())
        {
            ASSERT_TRUE(mVfs->Open(path));
            EXPECT_EQ(AsString(mVfs->ReadFile("packed/a")), "aaa");
            EXPECT_EQ(AsString(mVfs->ReadFile("packed/b")), "bbb");
            EXPECT_EQ(diagnostics.Text(), "Read 2 files from VFS\n");
            continue;
        }
        EXPECT_FALSE(mVfs->Open(path));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(
            diagnostics.Text().rfind("warning: VFSReader::Open - " + path + " is not a valid archive (", 0),
            0u)
            << diagnostics.Text();
        EXPECT_THAT(diagnostics.Text(), HasSubstr(c.refusal));
        // The reader was cleared before this case, so it must still be empty and closed: a refused
        // archive leaves no names behind.
        EXPECT_TRUE(mVfs->GetFileNames().empty());
        EXPECT_FALSE(mVfs->IsOpened());
    }
}

// Members of their own, each a small run of zeros, that add up to more than
// an archive may hold: refused by what the index says, before inflating.
TEST_F(VFSReaderTest, AnArchiveInflatingPastTheBudgetIsRefusedBeforeInflating)
{
    // The division drops any remainder, so one more member is sure to pass the limit; the name
    // list's bytes come on top.
    const ZerosArchive archive =
        MakeZerosArchive("data/zeros/", uint32_t(VFSReader::kMaxInflatedBytes / kMiB) + 1);
    const std::string path = mFolder.Write("zeros.vfs", archive.bytes);

    RecordedDiagnostics diagnostics;
    const size_t before = HeapInUse();
    EXPECT_FALSE(mVfs->Open(path));
    const size_t after = HeapInUse();
    EXPECT_LT(after > before ? after - before : 0, kRefusedArchiveHeap);
    // The exact comparison also fixes the figure: it counts the name list along with the members.
    EXPECT_EQ(diagnostics.Text(),
              "warning: VFSReader::Open - " + path + " is refused: its members inflate to " +
                  std::to_string(archive.inflated) + " bytes, more than the " +
                  std::to_string(VFSReader::kMaxInflatedBytes) + " an archive may take\n");
    EXPECT_TRUE(mVfs->GetFileNames().empty());
    EXPECT_FALSE(mVfs->ReadFile("data/zeros/0"));
}

// A second archive keeps what the first one inflated, so that counts: two
// archives that each fit, opened one after the other, are refused when
// together they would take more, before the second inflates a byte. The
// first one again costs nothing new, its members held already.
TEST_F(VFSReaderTest, ArchivesOpenedOneAfterTheOtherShareTheBudget)
{
    // The first archive takes half + 1 mebibytes and the second half. With a limit of 16 MiB, half
    // would be 8: 9 MiB held plus 8 more is too much, while either archive alone fits.
    const uint32_t half = uint32_t(VFSReader::kMaxInflatedBytes / kMiB / 2);
    const std::string first = mFolder.Write("first.vfs", MakeZerosArchive("data/first/", half + 1).bytes);
    const ZerosArchive secondArchive = MakeZerosArchive("data/second/", half);
    const std::string second = mFolder.Write("second.vfs", secondArchive.bytes);
    ASSERT_TRUE(mVfs->Open(first));
    // Were its members counted again, this would need another half + 1 mebibytes and be refused.
    EXPECT_TRUE(mVfs->Open(first));

    RecordedDiagnostics diagnostics;
    const size_t before = HeapInUse();
    EXPECT_FALSE(mVfs->Open(second));
    const size_t after = HeapInUse();
    EXPECT_LT(after > before ? after - before : 0, kRefusedArchiveHeap);
    // Counts the members alone: the first archive's name list is not part of what is held, though
    // the second's list is part of its own figure. The value also shows that reopening the first
    // archive added nothing.
    const uint64_t held = uint64_t(half + 1) * kMiB;
    EXPECT_EQ(diagnostics.Text(),
              "warning: VFSReader::Open - " + second + " is refused: its members inflate to " +
                  std::to_string(secondArchive.inflated) + " bytes, which with the " + std::to_string(held) +
                  " held already is more than the " + std::to_string(VFSReader::kMaxInflatedBytes) +
                  " the reader may hold\n");
    EXPECT_EQ(mVfs->ReadFile("data/first/0").length, kMiB);
    EXPECT_FALSE(mVfs->ReadFile("data/second/0"));

    // Alone it fits.
    mVfs->Clear();
    // Clear gave the held bytes back to the budget; without it this Open would be refused as
    // before.
    EXPECT_TRUE(mVfs->Open(second));
    EXPECT_EQ(mVfs->ReadFile("data/second/0").length, kMiB);
    // The singleton outlives the test, so the mebibytes it holds are dropped here.
    mVfs->Clear();
}
} // namespace
