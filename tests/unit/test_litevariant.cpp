// The tree variant store: its file encoding byte for byte, positional reading, and the refusal
// of every malformed file. Malformed files are built by hand with a correct CRC, so that what
// rejects them is the structural checking and not the checksum.
#include "filtergui/vo_files.h"
#include "filtergui/vo_litevariant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// --- Hand-made files ---

// CRC-32 as zlib computes it (reflected, polynomial 0xEDB88320), written out independently.
uint32_t Crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        // The mask `0u - (c & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only for odd values, with no branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    // The register starts at all ones and is inverted at the end, so an empty string gives 0.
    return ~c;
}

// Low byte first: 0x1234 gives the bytes 0x34, 0x12.
std::string U16(uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
// Built from two U16 halves, low half first, so every integer in a hand-made file is
// little-endian: U32(5) is 05 00 00 00.
std::string U32(uint32_t v) {
    return U16(static_cast<uint16_t>(v)) + U16(static_cast<uint16_t>(v >> 16));
}
std::string U64(uint64_t v) {
    return U32(static_cast<uint32_t>(v)) + U32(static_cast<uint32_t>(v >> 32));
}
// A string is its count of UTF-16 code units, not bytes, followed by the units. So u"k" takes 6
// bytes, and a character beyond the BMP counts as two units.
std::string Str(const std::u16string& units) {
    std::string s = U32(static_cast<uint32_t>(units.size()));
    for (char16_t u : units)
        s += U16(u);
    return s;
}
// Layout of an entry: one tag byte, the key string, a 32-bit body length and the body. UVal(u"k",
// 1) is 1 + 6 + 4 + 4 = 15 bytes, which the malformed cases cut into.
std::string Entry(char tag, const std::u16string& key, const std::string& body) {
    return std::string(1, tag) + Str(key) + U32(static_cast<uint32_t>(body.size())) + body;
}
// A level's body is its entry count followed by the entries laid end to end, so Level(u"", {}) has
// a body of four zero bytes.
std::string Level(const std::u16string& key, const std::vector<std::string>& entries) {
    std::string body = U32(static_cast<uint32_t>(entries.size()));
    for (const std::string& e : entries)
        body += e;
    return Entry('L', key, body);
}
std::string UVal(const std::u16string& key, uint32_t v) {
    return Entry('U', key, U32(v));
}
std::string SVal(const std::u16string& key, const std::u16string& text) {
    return Entry('S', key, Str(text));
}
// The header is 20 bytes: an 8-byte signature, version, flags, payload length, then a CRC over the
// payload alone. The defaults, version 1 and flags 0, are the only ones the malformed cases show
// as accepted.
std::string File(const std::string& payload, uint16_t version = 1, uint16_t flags = 0) {
    return std::string("VoLiteV\x1A", 8) + U16(version) + U16(flags) +
           U32(static_cast<uint32_t>(payload.size())) + U32(Crc32(payload)) + payload;
}

// Returns the reader's status unchanged: 0 on success, otherwise a code such as
// CVoLiteVariantR::kUnreadable.
int Load(CVoLiteVariantR& r, const std::string& bytes) {
    return r.LoadFromBytes(bytes.data(), bytes.size());
}

// Nothing at all: no value, no child level, nothing to walk.
void ExpectEmpty(CVoLiteVariantR& r) {
    // An empty reader saves as a bare header over an empty payload.
    EXPECT_EQ(r.SaveToBytes(), File(""));
    r.FirstValue();
    EXPECT_FALSE(r.IsNextValue());
}

// Reinterprets raw bits as a double; Bits(1) is the smallest positive subnormal, which a
// conversion through text or float could lose.
double Bits(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// --- A tree as the filter database stores it, with every kind of value ---

void WriteSample(CVoLiteVariantW& w) {
    // The values cover the extremes of each type: the largest unsigned, the smallest int, negative
    // zero, a subnormal, an empty string and a character outside the BMP.
    w.Set(0xFFFFFFFFu, L"Max");
    w.Set(std::numeric_limits<int32_t>::min(), L"Min");
    w.Set(-0.0, L"NegativeZero");
    w.Set(Bits(1), L"Denormal");
    w.Set(L"", L"Empty");
    w.Set(L"\u00B5m \U0001F52C", L"Text");
    // An empty key is an ordinary key; CheckSample reads 7 back with Get(L"", 0).
    w.Set(7u, L"");
    w.LevelBegin(L"OpticalFilters");
    w.LevelBegin(L"CustomFilter");
    // Unnamed child levels serve as list items; CheckSample finds two of them under CustomFilter
    // and walks them by position.
    w.LevelBegin(L"");
    w.Set(L"DAPI custom", L"Name");
    w.Set(2u, L"Placement");
    w.Set(0x00FF8000u, L"Color");
    w.LevelBegin(L"Excitation");
    for (double nm : {340.0, 380.5}) {
        w.LevelBegin(L"");
        w.Set(nm, L"Wavelength");
        // 340 is below 350, so it gets Type 2 and 380.5 gets Type 3; CheckSample expects exactly
        // these pairs.
        w.Set(nm < 350 ? 2u : 3u, L"Type");
        w.LevelEnd();
    }
    w.LevelEnd();
    // Left empty so the reader's count of 0 for an existing level is checked.
    w.LevelBegin(L"Emission");
    w.LevelEnd();
    w.LevelEnd();
    w.LevelBegin(L"");
    w.Set(L"", L"Name");
    w.Set(-5, L"Offset");
    w.LevelEnd();
    w.LevelEnd();
    w.LevelEnd();
    // Written after the three LevelEnd calls, so it lands at the root after the tree; CheckSample
    // reads it both before and after walking.
    w.Set(3u, L"Version");
}

// The fallback "<absent>" lets a test tell a missing or non-string value apart from an empty
// string.
std::wstring Text(const CVoLiteVariantR& r, const wchar_t* key) {
    CVoStringW s;
    r.GetCVoStringW(s, key, L"<absent>");
    return s.c_str();
}

void CheckSample(CVoLiteVariantR& r) {
    EXPECT_EQ(r.Get(L"Max", 0), 0xFFFFFFFFu);
    EXPECT_EQ(r.GetInt(L"Min", 0), std::numeric_limits<int32_t>::min());
    // -0.0 compares equal to 0.0, so only signbit shows the sign survived. The default of 1 makes
    // a missing value fail as well.
    EXPECT_TRUE(std::signbit(r.GetDouble(L"NegativeZero", 1)));
    EXPECT_EQ(r.GetDouble(L"Denormal", 0), Bits(1));
    EXPECT_EQ(Text(r, L"Empty"), L"");
    EXPECT_EQ(Text(r, L"Text"), L"\u00B5m \U0001F52C");
    EXPECT_EQ(r.Get(L"", 0), 7u);
    EXPECT_EQ(r.Get(L"Version", 0), 3u);

    // Preset to a value no level has, so a LevelBegin that left count untouched would be caught.
    unsigned count = 99;
    ASSERT_EQ(r.LevelBegin(L"OpticalFilters", &count), 0);
    // The count is of child levels only (values are not counted), as the position and unknown-tag
    // tests also show.
    EXPECT_EQ(count, 1u);
    ASSERT_EQ(r.LevelBegin(L"CustomFilter", &count), 0);
    EXPECT_EQ(count, 2u);
    // Positional walk: FirstValue moves to the first child level, and CurrentLevelBegin enters the
    // level under the cursor. LevelEnd leaves it with the cursor kept, so NextValue goes on to the
    // next sibling.
    r.FirstValue();
    ASSERT_TRUE(r.IsNextValue());
    ASSERT_EQ(r.CurrentLevelBegin(), 0);
    EXPECT_EQ(Text(r, L"Name"), L"DAPI custom");
    EXPECT_EQ(r.Get(L"Placement", 0), 2u);
    EXPECT_EQ(r.Get(L"Color", 0), 0x00FF8000u);
    ASSERT_EQ(r.LevelBegin(L"Excitation", &count), 0);
    EXPECT_EQ(count, 2u);
    std::vector<std::pair<double, uint32_t>> points;
    for (r.FirstValue(); r.IsNextValue(); r.NextValue()) {
        EXPECT_EQ(r.CurrentLevelBegin(), 0);
        points.emplace_back(r.GetDouble(L"Wavelength", 0), r.Get(L"Type", 0));
        r.LevelEnd();
    }
    EXPECT_EQ(points, (std::vector<std::pair<double, uint32_t>>{{340.0, 2u}, {380.5, 3u}}));
    r.LevelEnd();
    EXPECT_EQ(r.LevelBegin(L"Emission", &count), 0);
    EXPECT_EQ(count, 0u);
    r.LevelEnd();
    // Closes the first unnamed level; the cursor of CustomFilter is still on it, so NextValue
    // reaches the second one.
    r.LevelEnd();
    r.NextValue();
    ASSERT_TRUE(r.IsNextValue());
    ASSERT_EQ(r.CurrentLevelBegin(), 0);
    EXPECT_EQ(Text(r, L"Name"), L"");
    EXPECT_EQ(r.GetInt(L"Offset", 0), -5);
    r.LevelEnd();
    r.NextValue();
    EXPECT_FALSE(r.IsNextValue());
    r.LevelEnd();
    r.LevelEnd();
    // After the three closing LevelEnd calls the reader is back at the root.
    EXPECT_EQ(r.Get(L"Version", 0), 3u);
}

TEST(LiteVariant, RoundTripKeepsEveryValueAndLevel) {
    CVoLiteVariantW w;
    WriteSample(w);
    CVoLiteVariantR r;
    ASSERT_EQ(w.Finalize(r), 0);
    {
        SCOPED_TRACE("as finalized");
        CheckSample(r);
    }
    // Saving and loading again must give a tree that re-saves to the same bytes, so the encoding
    // is stable and not merely readable.
    const std::string bytes = r.SaveToBytes();
    CVoLiteVariantR loaded;
    ASSERT_EQ(Load(loaded, bytes), 0);
    {
        SCOPED_TRACE("as loaded");
        CheckSample(loaded);
    }
    EXPECT_EQ(loaded.SaveToBytes(), bytes);
}

// The exact bytes, whatever the size of wchar_t: a character beyond the BMP is a surrogate pair.
TEST(LiteVariant, TakingTheWritersBytesGivesWhatTheReaderWouldSave) {
    CVoLiteVariantW w;
    WriteSample(w);
    // Setting an existing key replaces its value where it stands, so the key keeps its place. The
    // bytes therefore match the Finalize path, which gets the same replacement.
    w.Set(9u, L"Version"); // replaced where it was
    const std::string taken = w.TakeBytes();
    WriteSample(w); // the writer starts over
    w.Set(9u, L"Version");
    CVoLiteVariantR r;
    w.Finalize(r);
    EXPECT_EQ(r.SaveToBytes(), taken);
    CVoLiteVariantR back;
    ASSERT_EQ(0, Load(back, taken));
    EXPECT_EQ(back.Get(L"Version", 0), 9u);
}

TEST(LiteVariant, EncodingIsTheDocumentedOne) {
    CVoLiteVariantW w;
    w.Set(5u, L"u");
    w.Set(-2, L"i");
    w.Set(0.5, L"d");
    w.Set(L"A\U0001F52C", L"s");
    w.LevelBegin(L"lv");
    w.LevelBegin(L"");
    w.LevelEnd();
    w.Set(1u, L"x");
    w.LevelEnd();
    CVoLiteVariantR r;
    w.Finalize(r);
    // Hand-built with the helpers above. -2 is stored as its two's complement 0xFFFFFFFE, and 0.5
    // as its IEEE-754 bit pattern. The non-BMP character becomes a surrogate pair, so the string
    // has three code units.
    const std::string expected =
        File(UVal(u"u", 5) + Entry('I', u"i", U32(0xFFFFFFFEu)) +
             Entry('D', u"d", U64(0x3FE0000000000000ull)) + SVal(u"s", u"A\U0001F52C") +
             Level(u"lv", {Level(u"", {}), UVal(u"x", 1)}));
    EXPECT_EQ(r.SaveToBytes(), expected);
    // The first 12 bytes are the signature plus version 1 and flags 0, little-endian. Next come
    // the payload length (the total minus the 20 header bytes) and the CRC of everything after
    // byte 20.
    EXPECT_EQ(expected.substr(0, 20), std::string("VoLiteV\x1A\x01\x00\x00\x00", 12) +
                                          U32(static_cast<uint32_t>(expected.size() - 20)) +
                                          U32(Crc32(expected.substr(20))));
}

TEST(LiteVariant, UnpairedSurrogatesReadAsReplacementCharacterWhereWcharIsWide) {
    const std::u16string loneHigh = {0xD800, u'A'}, loneLow = {u'B', 0xDC00};
    // The file carries UTF-16 with lone surrogates, a high one followed by a letter and a low one
    // after a letter, neither of which can form a pair.
    CVoLiteVariantR r;
    ASSERT_EQ(Load(r, File(SVal(u"high", loneHigh) + SVal(u"low", loneLow) +
                           SVal(u"pair", u"\U0001F52C"))),
              0);
    // With a 2-byte wchar_t the units pass through as stored. With a wider wchar_t each unpaired
    // surrogate becomes U+FFFD, while a proper pair still combines into one character.
    if (sizeof(wchar_t) == 2) {
        EXPECT_EQ(Text(r, L"high"), (std::wstring{static_cast<wchar_t>(0xD800), L'A'}));
        EXPECT_EQ(Text(r, L"low"), (std::wstring{L'B', static_cast<wchar_t>(0xDC00)}));
    } else {
        EXPECT_EQ(Text(r, L"high"), L"\xFFFD"
                                    L"A");
        EXPECT_EQ(Text(r, L"low"), L"B\xFFFD");
    }
    EXPECT_EQ(Text(r, L"pair"), L"\U0001F52C");
}

// --- Reading positions ---

//   r=1, A { a=2, B { b=3 }, "" { n=4 } }, C { }
void LoadPositionTree(CVoLiteVariantR& r) {
    // The tree in the comment above, written through the writer so every position test starts from
    // the same layout.
    CVoLiteVariantW w;
    w.Set(1u, L"r");
    w.LevelBegin(L"A");
    w.Set(2u, L"a");
    w.LevelBegin(L"B");
    w.Set(3u, L"b");
    w.LevelEnd();
    w.LevelBegin(L"");
    w.Set(4u, L"n");
    w.LevelEnd();
    w.LevelEnd();
    w.LevelBegin(L"C");
    w.LevelEnd();
    w.Finalize(r);
}

TEST(LiteVariant, ClosingALevelThatFailedToOpenKeepsThePosition) {
    CVoLiteVariantR r;
    LoadPositionTree(r);
    unsigned count = 77;
    // A failed LevelBegin still writes count, setting it to 0 over the preset 77.
    EXPECT_NE(r.LevelBegin(L"Missing", &count), 0);
    EXPECT_EQ(count, 0u);
    {
        // A present name does not open inside a level that failed.
        EXPECT_NE(r.LevelBegin(L"A"), 0);
        // Inside a failed level every look-up falls back to its default.
        EXPECT_EQ(r.Get(L"a", 99), 99u);
        r.LevelEnd();
        // Even the root's values stay hidden while a failed level is open, and the walk finds
        // nothing.
        EXPECT_EQ(r.Get(L"r", 99), 99u);
        EXPECT_FALSE(r.IsNextValue());
        EXPECT_NE(r.CurrentLevelBegin(), 0);
        // Failed levels nest: each one needs its own LevelEnd. This one ends the inner failed A,
        // and the next ends Missing.
        r.LevelEnd();
    }
    r.LevelEnd();
    EXPECT_EQ(r.Get(L"r", 0), 1u);

    ASSERT_EQ(r.LevelBegin(L"A", &count), 0);
    EXPECT_EQ(count, 2u);
    // Naming a value fails like naming nothing at all, and it still takes a LevelEnd to get back
    // to A.
    EXPECT_NE(r.LevelBegin(L"a"), 0); // a value, not a level
    r.LevelEnd();
    EXPECT_EQ(r.Get(L"a", 0), 2u);
    ASSERT_EQ(r.LevelBegin(L"B"), 0);
    EXPECT_EQ(r.Get(L"b", 0), 3u);
    // A level sees only its own values; the parent's a is not inherited by B.
    EXPECT_EQ(r.Get(L"a", 99), 99u);
    EXPECT_NE(r.LevelBegin(L"Missing"), 0);
    r.LevelEnd();
    EXPECT_EQ(r.Get(L"b", 0), 3u);
    r.LevelEnd();
    EXPECT_EQ(r.Get(L"a", 0), 2u);
    // An empty name opens the unnamed child level.
    EXPECT_EQ(r.LevelBegin(L"", &count), 0);
    EXPECT_EQ(r.Get(L"n", 0), 4u);
    r.LevelEnd();
    r.LevelEnd();
    EXPECT_EQ(r.Get(L"r", 0), 1u);

    count = 77;
    EXPECT_EQ(r.LevelBegin(L"C", &count), 0);
    EXPECT_EQ(count, 0u);
    r.LevelEnd();

    // More LevelEnd than LevelBegin stays at the root.
    r.LevelEnd();
    r.LevelEnd();
    EXPECT_EQ(r.Get(L"r", 0), 1u);
    // An extra LevelEnd at the root is ignored rather than leaving the reader stuck.
    EXPECT_EQ(r.LevelBegin(L"A"), 0);
    EXPECT_EQ(r.Get(L"a", 0), 2u);
}

// Every level carries its own "id"; a walk lists them depth first.
std::wstring Walk(CVoLiteVariantR& r) {
    // Each child level is entered and walked recursively, then left with LevelEnd, and NextValue
    // continues outward. The result only matches if the outer cursor survives the inner walk.
    // substr(1) drops the inner list's leading space.
    std::wstring out;
    for (r.FirstValue(); r.IsNextValue(); r.NextValue()) {
        EXPECT_EQ(r.CurrentLevelBegin(), 0);
        CVoStringW id;
        r.GetCVoStringW(id, L"id", L"?");
        out += L" ";
        out += id.c_str();
        const std::wstring inner = Walk(r);
        if (!inner.empty())
            out += L" (" + inner.substr(1) + L")";
        r.LevelEnd();
    }
    return out;
}

TEST(LiteVariant, IterationWalksChildLevelsOnlyAndResumesAfterEnteringOne) {
    CVoLiteVariantW w;
    // Values such as v0, between, v1 and v2 sit among the child levels. The walk must skip them
    // and list only levels: x holding x1 and x2, x2 holding x21, then unnamed and a second x.
    w.LevelBegin(L"List");
    w.Set(L"list", L"id");
    w.Set(0u, L"v0");
    // Opens the level and leaves it open; the caller writes the matching LevelEnd, which lets
    // levels nest as above.
    const auto level = [&w](const wchar_t* name, const wchar_t* id) {
        w.LevelBegin(name);
        w.Set(id, L"id");
    };
    level(L"x", L"x");
    level(L"x1", L"x1");
    w.LevelEnd();
    w.Set(1u, L"between");
    level(L"", L"x2");
    level(L"", L"x21");
    w.LevelEnd();
    w.LevelEnd();
    w.LevelEnd();
    w.Set(1u, L"v1");
    level(L"", L"unnamed");
    w.LevelEnd();
    level(L"x", L"second x");
    w.LevelEnd();
    w.Set(2u, L"v2");
    w.LevelEnd();
    CVoLiteVariantR r;
    w.Finalize(r);

    ASSERT_EQ(r.LevelBegin(L"List"), 0);
    EXPECT_EQ(Walk(r), L" x (x1 x2 (x21)) unnamed second x");
    // The walk ends with the cursor past the last child.
    EXPECT_FALSE(r.IsNextValue());
    // Past the last child: a failed level whose end comes back here.
    EXPECT_NE(r.CurrentLevelBegin(), 0);
    EXPECT_EQ(Text(r, L"id"), L"<absent>");
    EXPECT_FALSE(r.IsNextValue());
    // Ends the failed level that CurrentLevelBegin opened past the end, returning to List.
    r.LevelEnd();
    EXPECT_EQ(Text(r, L"id"), L"list");
    // The position belongs to the level: a second walk starts over.
    EXPECT_EQ(Walk(r), L" x (x1 x2 (x21)) unnamed second x");
    // A named look-up finds the first of two levels of that name.
    ASSERT_EQ(r.LevelBegin(L"x"), 0);
    EXPECT_EQ(Text(r, L"id"), L"x");
}

TEST(LiteVariant, GettersAcceptOnlyTheirOwnTypeAndTheFirstOfDuplicateKeys) {
    CVoLiteVariantR r;
    // Duplicate keys and mixed types: u appears as U then U, s as S then S, and m first as I, then
    // as U.
    ASSERT_EQ(Load(r, File(UVal(u"u", 1) + Entry('I', u"i", U32(0xFFFFFFFFu)) +
                           Entry('D', u"d", U64(0x4004000000000000ull)) + SVal(u"s", u"t") +
                           Level(u"level", {}) + UVal(u"u", 2) + SVal(u"s", u"second") +
                           Entry('I', u"m", U32(9)) + UVal(u"m", 10))),
              0);
    for (const wchar_t* key : {L"u", L"i", L"d", L"s", L"m", L"level", L"none"}) {
        SCOPED_TRACE(testing::Message() << "key " << static_cast<char>(key[0]));
        const std::wstring k = key;
        EXPECT_EQ(r.Get(key, 77), k == L"u" ? 1u : 77u);
        EXPECT_EQ(r.GetInt(key, 77), k == L"i" ? -1 : k == L"m" ? 9 : 77);
        EXPECT_EQ(r.GetDouble(key, 77), k == L"d" ? 2.5 : 77.0);
        EXPECT_EQ(Text(r, key), k == L"s" ? L"t" : L"<absent>");
        EXPECT_EQ(r.HasValue(key), k != L"level" && k != L"none");
    }
}

TEST(LiteVariant, StringIntoBufferTruncatesAndTerminates) {
    CVoLiteVariantW w;
    w.Set(L"abcdef", L"s");
    CVoLiteVariantR r;
    w.Finalize(r);
    struct {
        size_t size;
        const wchar_t* key;
        const wchar_t* expected;
    } const cases[] = {{1, L"s", L""},        {4, L"s", L"abc"},   {7, L"s", L"abcdef"},
                       {16, L"s", L"abcdef"}, {3, L"none", L"xy"}, {16, L"none", L"xyz"}};
    // The size counts the terminator: size 4 gets "abc", and the fallback is cut the same way,
    // giving "xy" at size 3. The sentinel one past size shows nothing is written beyond it.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        std::vector<wchar_t> buffer(c.size + 1, L'#');
        r.GetStringIntoBuffer(buffer.data(), c.size, c.key, L"xyz");
        EXPECT_EQ(std::wstring(buffer.data()), c.expected);
        EXPECT_EQ(buffer[c.size], L'#');
    }
    wchar_t untouched = L'#';
    // Size 0 writes nothing, not even a terminator.
    r.GetStringIntoBuffer(&untouched, 0, L"s");
    EXPECT_EQ(untouched, L'#');
}

// --- Writer ---

TEST(LiteVariant, WriterIgnoresUnbalancedEndsAndFinalizeClosesLevels) {
    CVoLiteVariantW w;
    // A LevelEnd at the root is ignored, and so is the second end after A.
    w.LevelEnd();
    w.Set(1u, L"root");
    w.LevelBegin(L"A");
    w.LevelEnd();
    w.LevelEnd();
    w.Set(2u, L"alsoRoot");
    // The replacement keeps the first position, so root comes first in the expected bytes with the
    // value 3.
    w.Set(3u, L"root"); // the last Set of a key counts
    w.LevelBegin(L"B");
    w.LevelBegin(L"C");
    w.Set(4u, L"c");
    // B and C are still open; Finalize closes them, as the nested expected bytes show.
    CVoLiteVariantR r;
    ASSERT_NE(r.LevelBegin(L"Stale"), 0); // Finalize puts the reader back at the root
    ASSERT_EQ(w.Finalize(r), 0);
    EXPECT_EQ(r.Get(L"root", 0), 3u);
    EXPECT_EQ(r.SaveToBytes(), File(UVal(u"root", 3) + Level(u"A", {}) + UVal(u"alsoRoot", 2) +
                                    Level(u"B", {Level(u"C", {UVal(u"c", 4)})})));

    // The writer starts over, at its root.
    w.Set(5u, L"fresh");
    CVoLiteVariantR again;
    w.Finalize(again);
    EXPECT_EQ(again.SaveToBytes(), File(UVal(u"fresh", 5)));
}

std::string Nested(unsigned depth) {
    // Depth 0 is the bare value; each loop step wraps it in one more level named d. Nested(n)
    // therefore has the value n levels down.
    std::string inner = UVal(u"deep", depth);
    for (unsigned i = 0; i < depth; ++i)
        inner = Level(u"d", {inner});
    return File(inner);
}

TEST(LiteVariant, NestingIsLimitedToMaxDepth) {
    const unsigned limit = CVoLiteVariantR::kMaxDepth;
    CVoLiteVariantR r;
    ASSERT_EQ(Load(r, Nested(limit)), 0);
    for (unsigned i = 0; i < limit; ++i)
        ASSERT_EQ(r.LevelBegin(L"d"), 0) << i;
    EXPECT_EQ(r.Get(L"deep", 0), limit);

    // One level too many rejects the whole file, not just the deep part, and drops the tree loaded
    // before.
    EXPECT_EQ(Load(r, Nested(limit + 1)), CVoLiteVariantR::kUnreadable);
    ExpectEmpty(r);

    // The writer refuses what the reader would refuse; values inside go nowhere.
    CVoLiteVariantW w;
    for (unsigned i = 0; i < limit; ++i)
        ASSERT_EQ(w.LevelBegin(L"d"), 0) << i;
    // Refused begins still count as opened: the value "lost" goes nowhere, and both LevelEnd calls
    // are needed before "deep" lands at the innermost accepted level.
    EXPECT_NE(w.LevelBegin(L"d"), 0);
    EXPECT_NE(w.LevelBegin(L"d"), 0);
    w.Set(1u, L"lost");
    w.LevelEnd();
    w.LevelEnd();
    w.Set(limit, L"deep");
    w.Finalize(r);
    EXPECT_EQ(r.SaveToBytes(), Nested(limit));
}

TEST(LiteVariant, UnknownTagsAreSkippedAndNotWrittenBack) {
    CVoLiteVariantR r;
    // Tags are case-sensitive, so 'u' is unknown like 'X', '\0' and '\xFF'. An unknown entry is
    // skipped by its body length alone, even when its body looks like level tags.
    ASSERT_EQ(Load(r, File(Entry('X', u"k", "garbage") + UVal(u"a", 1) +
                           Level(u"L", {Entry('\0', u"z", ""), UVal(u"b", 2),
                                        Entry('u', u"b", U32(5)), Level(u"inner", {})}) +
                           Entry('\xFF', u"", std::string(300, 'L')))),
              0);
    EXPECT_EQ(r.Get(L"a", 0), 1u);
    EXPECT_FALSE(r.HasValue(L"k"));
    unsigned count = 0;
    ASSERT_EQ(r.LevelBegin(L"L", &count), 0);
    // Only the inner level counts; the skipped unknown entry and the value b do not.
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(r.Get(L"b", 0), 2u);
    r.LevelEnd();
    EXPECT_EQ(r.SaveToBytes(),
              File(UVal(u"a", 1) + Level(u"L", {UVal(u"b", 2), Level(u"inner", {})})));
}

// --- Malformed files ---

std::string SampleFile() {
    CVoLiteVariantW w;
    WriteSample(w);
    CVoLiteVariantR r;
    w.Finalize(r);
    return r.SaveToBytes();
}

// A failed load also drops the tree that was loaded before.
void ExpectRejected(CVoLiteVariantR& r, const std::string& bytes) {
    // Loading a good file first makes ExpectEmpty prove that the failed load cleared what was
    // there.
    ASSERT_EQ(Load(r, SampleFile()), 0);
    EXPECT_EQ(Load(r, bytes), CVoLiteVariantR::kUnreadable);
    ExpectEmpty(r);
}

TEST(LiteVariant, EveryTruncationIsRejected) {
    const std::string file = SampleFile();
    CVoLiteVariantR r;
    // Every prefix is refused, from the empty string through a bare header to a file missing only
    // its last byte.
    for (size_t n = 0; n < file.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "length " << n);
        ExpectRejected(r, file.substr(0, n));
    }
    EXPECT_EQ(r.LoadFromBytes(nullptr, 0), CVoLiteVariantR::kUnreadable);
}

TEST(LiteVariant, EveryChangedByteIsRejected) {
    const std::string file = SampleFile();
    CVoLiteVariantR r;
    for (size_t i = 0; i < file.size(); ++i) {
        // Flipping the low bit, the high bit and the whole byte at each offset; the header checks
        // or the CRC must catch every one.
        for (unsigned mask : {0x01u, 0x80u, 0xFFu}) {
            SCOPED_TRACE(testing::Message() << "byte " << i << " ^ " << mask);
            std::string bad = file;
            bad[i] = static_cast<char>(bad[i] ^ mask);
            ExpectRejected(r, bad);
        }
    }
}

// The same changes behind a checksum that matches: the structure alone decides. Whatever is
// accepted must save again to a file that loads to the same bytes.
TEST(LiteVariant, ChangedPayloadWithMatchingChecksumNeverMisreads) {
    // Drops the 20-byte header; File recomputes the CRC for each changed payload so the check
    // passes and only structure is tested.
    const std::string payload = SampleFile().substr(20);
    CVoLiteVariantR r, again;
    for (size_t i = 0; i < payload.size(); ++i) {
        for (unsigned mask : {0x01u, 0x10u, 0x80u, 0xFFu}) {
            SCOPED_TRACE(testing::Message() << "byte " << i << " ^ " << mask);
            std::string bad = payload;
            bad[i] = static_cast<char>(bad[i] ^ mask);
            if (Load(r, File(bad)) != 0) {
                ExpectEmpty(r);
                continue;
            }
            // A change inside a key or value can still be well formed. Such a file is accepted,
            // and it must then save and reload to identical bytes.
            const std::string saved = r.SaveToBytes();
            ASSERT_EQ(Load(again, saved), 0);
            EXPECT_EQ(again.SaveToBytes(), saved);
        }
    }
}

// resaved: what an accepted file saves again as; empty for a file that must be rejected.
struct SMalformed {
    // Also the test name, so it must be a valid, unique gtest name.
    const char* name;
    std::string bytes;
    std::string resaved;
};

// Takes s by value and returns the changed copy, so the base file stays intact.
std::string WithByte(std::string s, size_t at, char value) {
    s[at] = value;
    return s;
}

std::vector<SMalformed> MalformedCases() {
    // Offsets in file: signature 0–7, version 8–9, flags 10–11, length 12–15, CRC 16–19. WithByte
    // at 12 and 16 changes the low byte of the length and of the CRC.
    const std::string one = UVal(u"k", 1);
    const std::string file = File(one);
    const std::string empty = File(""), emptyStrings = File(SVal(u"", u"")),
                      text = File(SVal(u"k", u"abc"));
    return {
        {"EmptyTree", empty, empty},
        {"EmptyKeyAndEmptyString", emptyStrings, emptyStrings},
        {"StringFillingItsBody", text, text},
        {"UnknownTagDropped", File(Entry('X', u"", "") + one), file},
        {"UnknownTagCountsAsLevelEntry", File(Entry('L', u"k", U32(1) + Entry('X', u"", "ab"))),
         File(Level(u"k", {}))},
        {"WrongSignature", WithByte(file, 0, 'v'), ""},
        {"WrongSignatureEnd", WithByte(file, 7, 0x1B), ""},
        {"Version0", File(one, 0), ""},
        {"Version2", File(one, 2), ""},
        {"NonZeroFlags", File(one, 1, 0x100), ""},
        {"HeaderOnlyPart", file.substr(0, 19), ""},
        {"WrongChecksum", WithByte(file, 16, static_cast<char>(file[16] ^ 1)), ""},
        {"LengthShorterThanPayload", WithByte(file, 12, static_cast<char>(file[12] - 1)), ""},
        {"LengthLongerThanPayload", WithByte(file, 12, static_cast<char>(file[12] + 1)), ""},
        {"TrailingGarbage", file + std::string(1, '\0'), ""},
        {"TrailingEntry", file + one, ""},
        {"EntryCutAfterTag", File("U"), ""},
        {"KeyLengthHuge", File("U" + U32(0xFFFFFFFFu) + U32(0) + U32(4) + U32(1)), ""},
        {"KeyLengthBeyondHalfTheRest", File("U" + U32(3) + "abcd"), ""},
        {"KeyOneByteShort", File("U" + U32(1) + "a"), ""},
        {"BodyLengthHuge", File("U" + Str(u"k") + U32(0xFFFFFFFFu) + U32(1)), ""},
        {"BodyLengthOnePastEnd", File("U" + Str(u"k") + U32(5) + U32(1)), ""},
        {"UnsignedBody3", File(Entry('U', u"k", "abc")), ""},
        {"UnsignedBody5", File(Entry('U', u"k", "abcde")), ""},
        {"IntBody8", File(Entry('I', u"k", U64(1))), ""},
        {"DoubleBody4", File(Entry('D', u"k", U32(1))), ""},
        {"DoubleBody9", File(Entry('D', u"k", U64(1) + "x")), ""},
        {"StringLengthHuge", File(Entry('S', u"k", U32(0x7FFFFFFFu) + "ab")), ""},
        {"StringShorterThanBody", File(Entry('S', u"k", Str(u"a") + "xy")), ""},
        {"StringLongerThanBody", File(Entry('S', u"k", U32(2) + "ab") + one), ""},
        {"StringBodyEmpty", File(Entry('S', u"k", "")), ""},
        {"LevelBodyEmpty", File(Entry('L', u"k", "")), ""},
        {"LevelCountHuge", File(Entry('L', u"k", U32(0xFFFFFFFFu) + one)), ""},
        {"LevelCountTooSmall", File(Entry('L', u"k", U32(1) + one + one)), ""},
        {"LevelCountTooLarge", File(Entry('L', u"k", U32(3) + one + one)), ""},
        // Read past its body, the level would end exactly where the payload does.
        {"LevelBodyCutsAnEntry", File(Entry('L', u"k", U32(1) + one.substr(0, 5)) + one.substr(5)),
         ""},
        {"UnknownTagBodyPastEnd", File("X" + Str(u"k") + U32(100) + "abc"), ""},
        {"UnknownTagKeyTooLong", File("X" + U32(100) + U32(0)), ""},
    };
}

// Each row of MalformedCases runs as its own test.
class LiteVariantMalformed : public testing::TestWithParam<SMalformed> {};

TEST_P(LiteVariantMalformed, IsRejectedUnlessWellFormed) {
    const SMalformed& c = GetParam();
    CVoLiteVariantR r;
    // A non-empty resaved marks a file that must load and re-save to exactly those bytes; any
    // other row must be rejected and leave the reader empty.
    if (!c.resaved.empty()) {
        EXPECT_EQ(Load(r, c.bytes), 0);
        EXPECT_EQ(r.SaveToBytes(), c.resaved);
    } else {
        ExpectRejected(r, c.bytes);
    }
}

// The name field becomes the test's name suffix, so each failing case is reported by name.
INSTANTIATE_TEST_SUITE_P(Table, LiteVariantMalformed, testing::ValuesIn(MalformedCases()),
                         [](const testing::TestParamInfo<SMalformed>& info) {
                             return std::string(info.param.name);
                         });

// --- Files, through a file layer kept in memory ---

class CMemoryFiles : public IVoFileLayer {
public:
    // Path to contents; the tests inspect and seed this map directly.
    std::map<std::wstring, std::string> m_files;
    bool m_bFailCreate = false;

    EVoReadResult ReadAll(const std::wstring& path, std::string& bytes) override {
        const auto it = m_files.find(path);
        if (it == m_files.end())
            return eVoReadMissing;
        bytes = it->second;
        return eVoReadOk;
    }
    bool Exists(const std::wstring& path) override { return m_files.count(path) != 0; }
    // Truncates the file and hands out a heap copy of the path as its handle; Write appends
    // through it, and Close frees it.
    void* Create(const std::wstring& path) override {
        if (m_bFailCreate)
            return nullptr;
        m_files[path].clear();
        return new std::wstring(path);
    }
    bool Write(void* file, const void* data, size_t size) override {
        m_files[*static_cast<std::wstring*>(file)].append(static_cast<const char*>(data), size);
        return true;
    }
    bool Flush(void*) override { return true; }
    bool Close(void* file) override {
        delete static_cast<std::wstring*>(file);
        return true;
    }
    // Moves the contents, overwriting any file at the destination, and fails if the source is
    // missing.
    bool Rename(const std::wstring& from, const std::wstring& to) override {
        const auto it = m_files.find(from);
        if (it == m_files.end())
            return false;
        std::string bytes = std::move(it->second);
        m_files.erase(it);
        m_files[to] = std::move(bytes);
        return true;
    }
    bool Remove(const std::wstring& path) override { return m_files.erase(path) != 0; }
    // Returns this so every lock succeeds with a non-null token.
    void* Lock(const std::wstring&, unsigned) override { return this; }
    void Unlock(void*) override {}
};

class LiteVariantFile : public testing::Test {
protected:
    // Routes the VO_ file calls through the in-memory layer; TearDown unhooks it before the
    // fixture and its layer are destroyed.
    void SetUp() override { VO_SetFileLayer(&m_layer); }
    void TearDown() override { VO_SetFileLayer(nullptr); }

    CMemoryFiles m_layer;
};

TEST_F(LiteVariantFile, SavesTheEncodingAndLoadsItBack) {
    CVoLiteVariantW w;
    WriteSample(w);
    CVoLiteVariantR r;
    w.Finalize(r);
    ASSERT_EQ(r.SaveToFile(L"store/filters.dat"), 0);
    // The stored file is exactly the in-memory encoding.
    EXPECT_EQ(m_layer.m_files[L"store/filters.dat"], r.SaveToBytes());
    CVoLiteVariantR loaded;
    ASSERT_EQ(loaded.LoadFromFile(L"store/filters.dat"), 0);
    CheckSample(loaded);
}

TEST_F(LiteVariantFile, MissingAndUnreadableFilesAreToldApartAndLeftInPlace) {
    CVoLiteVariantR r;
    ASSERT_EQ(Load(r, SampleFile()), 0);
    // A missing file has its own code, kMissing, and it too empties the reader.
    EXPECT_EQ(r.LoadFromFile(L"store/none.dat"), CVoLiteVariantR::kMissing);
    ExpectEmpty(r);

    m_layer.m_files[L"store/bad.dat"] = "not a tree";
    ASSERT_EQ(Load(r, SampleFile()), 0);
    EXPECT_EQ(r.LoadFromFile(L"store/bad.dat"), CVoLiteVariantR::kUnreadable);
    ExpectEmpty(r);
    // The unreadable file stays as it was, and no other file was created, renamed or removed.
    EXPECT_EQ(m_layer.m_files,
              (std::map<std::wstring, std::string>{{L"store/bad.dat", "not a tree"}}));
}

// An interrupted save left only its copies: the one that decodes takes the file's place.
TEST_F(LiteVariantFile, RecoversTheCopyThatDecodes) {
    const std::string good = File(UVal(u"k", 1));
    // The .tmp copy lacks its last byte and fails to decode, while the .bak copy is whole.
    m_layer.m_files[L"f.dat.tmp"] = good.substr(0, good.size() - 1);
    m_layer.m_files[L"f.dat.bak"] = good;
    CVoLiteVariantR r;
    ASSERT_EQ(r.LoadFromFile(L"f.dat"), 0);
    EXPECT_EQ(r.Get(L"k", 0), 1u);
    // Loading also writes the good copy under the real name.
    EXPECT_EQ(m_layer.m_files[L"f.dat"], good);
}

TEST_F(LiteVariantFile, SaveReportsAFailedWrite) {
    m_layer.m_files[L"f.dat"] = File("");
    // The existing file holds an empty tree; with Create failing, the save must return -1 and
    // leave that file untouched.
    m_layer.m_bFailCreate = true;
    CVoLiteVariantW w;
    w.Set(1u, L"k");
    CVoLiteVariantR r;
    w.Finalize(r);
    EXPECT_EQ(r.SaveToFile(L"f.dat"), -1);
    EXPECT_EQ(m_layer.m_files[L"f.dat"], File(""));
}

} // namespace
