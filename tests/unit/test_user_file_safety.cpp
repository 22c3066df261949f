// No failure of the disk and no damaged file may cost the user the filters of the last good
// save: failed writes leave the previous or the new file whole, unreadable files are kept.
#include "filtergui/filtergui.h"
#include "filtergui/vo_files.h"
#include "filtergui/vo_litevariant.h"

#include "test_storage.h"
#include "user_file_session.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <zlib.h>

namespace {

// The file operations a CFaultyLayer can be told to fail; reads, Exists, Remove and the lock calls
// are never failed.
enum class EOp { Create, Write, Flush, Close, Rename };

// Gives the label for SCOPED_TRACE; the final "?" is reached only for a value outside the five
// enumerators.
const char* OpName(EOp op) {
    switch (op) {
    case EOp::Create:
        return "Create";
    case EOp::Write:
        return "Write";
    case EOp::Flush:
        return "Flush";
    case EOp::Close:
        return "Close";
    case EOp::Rename:
        return "Rename";
    }
    return "?";
}

// The operating system's layer, failing the nth call of one operation once or from then on.
class CFaultyLayer : public IVoFileLayer {
public:
    // nth counts from 1 among calls of op alone. With nth 2, call 2 fails; with forever also true,
    // calls 3, 4 and so on fail as well.
    CFaultyLayer(IVoFileLayer& os, EOp op, int nth, bool forever)
        : m_os(os), m_op(op), m_nth(nth), m_forever(forever) {}

    // Passed straight through, so a load through this layer sees the real files.
    EVoReadResult ReadAll(const std::wstring& path, std::string& bytes) override {
        return m_os.ReadAll(path, bytes);
    }
    bool Exists(const std::wstring& path) override { return m_os.Exists(path); }
    void* Create(const std::wstring& path) override {
        return Fails(EOp::Create) ? nullptr : m_os.Create(path);
    }
    bool Write(void* file, const void* data, size_t size) override {
        return !Fails(EOp::Write) && m_os.Write(file, data, size);
    }
    bool Flush(void* file) override { return !Fails(EOp::Flush) && m_os.Flush(file); }
    bool Close(void* file) override {
        // The handle is released whatever is reported, as a real close does.
        const bool ok = m_os.Close(file);
        return !Fails(EOp::Close) && ok;
    }
    bool Rename(const std::wstring& from, const std::wstring& to) override {
        return !Fails(EOp::Rename) && m_os.Rename(from, to);
    }
    bool Remove(const std::wstring& path) override { return m_os.Remove(path); }
    void* Lock(const std::wstring& path, unsigned waitMs) override {
        return m_os.Lock(path, waitMs);
    }
    void Unlock(void* lock) override { m_os.Unlock(lock); }

    // Number of calls actually failed. It stays zero when the save makes fewer than nth calls of
    // the chosen operation.
    int Hits() const { return m_hits; }

private:
    // Calls of other operations are not counted, so they cannot move the failing position.
    // Example: nth 3 with forever passes calls 1 and 2 and fails 3 and every later one. m_hits
    // adds the bool as 0 or 1.
    bool Fails(EOp op) {
        if (op != m_op)
            return false;
        ++m_calls;
        const bool fail = m_calls == m_nth || (m_forever && m_calls > m_nth);
        m_hits += fail;
        return fail;
    }
    IVoFileLayer& m_os;
    EOp m_op;
    int m_nth;
    bool m_forever;
    int m_calls = 0;
    int m_hits = 0;
};

class UserFileSafety : public testing::Test {
protected:
    // The layer is reset here as well as in the tests, so a test that ends early through a failed
    // ASSERT leaves no faulty layer installed.
    void TearDown() override { VO_SetFileLayer(nullptr); }
    CTestStorage m_storage;
};

// Runs 30 cases, one for each of the 5 operations × failing call 1, 2 or 3 × once or from then on,
// each in an emptied folder. A good Alpha-only save is followed by an Alpha+Beta save under the
// fault, and a fresh load must see exactly one of the two sets.
TEST_F(UserFileSafety, AFailedSaveLeavesThePreviousOrTheNewFileWhole) {
    const std::set<std::wstring> before{L"Alpha"};
    const std::set<std::wstring> after{L"Alpha", L"Beta"};
    for (EOp op : {EOp::Create, EOp::Write, EOp::Flush, EOp::Close, EOp::Rename}) {
        for (int nth : {1, 2, 3}) {
            for (bool forever : {false, true}) {
                SCOPED_TRACE(std::string(OpName(op)) + " #" + std::to_string(nth) +
                             (forever ? " from then on" : " once"));
                std::filesystem::remove_all(m_storage.Folder());
                std::filesystem::create_directories(m_storage.Folder());
                CVoFilterDatabase db;
                AddUser(db, L"Alpha");
                db.Save();
                // Confirms the first save is readable before any fault is injected. ASSERT stops
                // the case, because the later checks would mean nothing without it.
                ASSERT_EQ(before, [] {
                    CVoFilterDatabase check;
                    check.Load();
                    return UserFilters(check);
                }());

                AddUser(db, L"Beta");
                // Wraps the layer in use before installing, so the calls it does not fail reach
                // the real operations.
                CFaultyLayer faulty(VO_GetFileLayer(), op, nth, forever);
                VO_SetFileLayer(&faulty);
                db.Save();
                // Reset before loading, so the load and the follow-up save run without the fault.
                VO_SetFileLayer(nullptr);

                CVoFilterDatabase loaded;
                loaded.Load();
                const std::set<std::wstring> got = UserFilters(loaded);
                EXPECT_TRUE(got == before || got == after);
                // When no call failed, the save must have gone through completely, so only the new
                // set is accepted.
                if (faulty.Hits() == 0) {
                    EXPECT_EQ(after, got);
                }
                // The next save after the failure goes through.
                loaded.Save();
                CVoFilterDatabase again;
                again.Load();
                // Compared with got rather than after, because the failed save may have left the
                // old set.
                EXPECT_EQ(got, UserFilters(again));
            }
        }
    }
}

TEST_F(UserFileSafety, AMissingFileIsRecoveredFromTheBackup) {
    CVoFilterDatabase db;
    AddUser(db, L"Alpha");
    db.Save();
    AddUser(db, L"Beta");
    db.Save(); // the Alpha-only file is now the backup
    ASSERT_TRUE(m_storage.Exists(".bak"));
    // With only the backup left, Load must fall back to it.
    std::filesystem::remove(m_storage.File());
    CVoFilterDatabase loaded;
    loaded.Load();
    EXPECT_EQ((std::set<std::wstring>{L"Alpha"}), UserFilters(loaded));
    EXPECT_TRUE(m_storage.Exists()); // the backup took the file's place
}

// Little-endian, low byte first: 0x01020304 gives 04 03 02 01.
std::string Le32(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

// A file around a payload, with a correct header, so that the payload's structure is judged.
std::string WithHeader(const std::string& payload) {
    // Builds only the 20-byte header: 8 signature bytes, 4 more bytes, the payload size and its
    // CRC-32. Callers append the payload themselves. The explicit length 4 keeps the embedded zero
    // bytes, which a plain literal would cut off.
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size()));
    return std::string("VoLiteV\x1A", 8) + std::string("\x01\x00\x00\x00", 4) +
           Le32(static_cast<uint32_t>(payload.size())) + Le32(static_cast<uint32_t>(crc));
}

// A 32-bit count of UTF-16 units, then each unit low byte first. u"k" gives 01 00 00 00 6B 00, and
// an empty key gives four zero bytes.
std::string Key(const std::u16string& key) {
    std::string s = Le32(static_cast<uint32_t>(key.size()));
    for (char16_t c : key)
        s += std::string{static_cast<char>(c), static_cast<char>(c >> 8)};
    return s;
}

// Built from the inside out, starting from a level with count 0. Each pass wraps the body as an
// "L" entry with an empty key, the body's length and the body, then prefixes count 1. For depth 1
// the entry is "L", 00000000, 04000000, 00000000.
std::string NestedLevels(int depth) {
    std::string body = Le32(0);
    for (int i = 0; i < depth; ++i) {
        const std::string entry = "L" + Key(u"") + Le32(static_cast<uint32_t>(body.size())) + body;
        body = Le32(1) + entry;
    }
    return body.substr(4); // the root holds the outermost level's entry directly
}

// Every damaged form must load with no user filters while the catalogues still come up. The file
// is moved aside under the first free name, .bad1 here, because .bad is already taken.
TEST_F(UserFileSafety, AnUnreadableFileIsKeptAsideAndTheCataloguesLoad) {
    CVoFilterDatabase good;
    AddUser(good, L"Alpha");
    good.Save();
    const std::string valid = m_storage.Bytes();
    std::string flipped = valid;
    // Toggles one bit of the middle byte, so the file differs from a valid save in a single bit.
    flipped[valid.size() / 2] = static_cast<char>(flipped[valid.size() / 2] ^ 0x10);
    std::string wrongSignature = valid;
    wrongSignature[0] = 'X';
    // Declares a string length of 0x7FFFFFFF with no bytes after it. Because these cases get a
    // correct header, only the payload's own structure can make them unreadable.
    const std::string hugeString = "S" + Le32(0x7FFFFFFF);
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"Empty", ""},
        {"Truncated", valid.substr(0, valid.size() / 2)},
        {"HeaderOnly", valid.substr(0, 20)},
        {"OneByteFlipped", flipped},
        {"WrongSignature", wrongSignature},
        {"HugeKeyLength", WithHeader(hugeString) + hugeString},
        {"HugeBodyLength",
         WithHeader("U" + Key(u"k") + Le32(0xFFFFFFF0)) + "U" + Key(u"k") + Le32(0xFFFFFFF0)},
        {"DeepNesting", WithHeader(NestedLevels(1000)) + NestedLevels(1000)},
        {"Garbage", std::string(4096, '\xA5')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(m_storage.Folder());
        std::filesystem::create_directories(m_storage.Folder());
        // A .bad already present forces the damaged file to a new name, and it must not be
        // overwritten.
        m_storage.Write("an older damaged file", ".bad");
        m_storage.Write(c.bytes);

        CVoFilterDatabase db;
        EXPECT_EQ(0, db.Load());
        EXPECT_GE(db.GetCount(), 311u);
        EXPECT_TRUE(UserFilters(db).empty());
        EXPECT_FALSE(m_storage.Exists());
        EXPECT_EQ("an older damaged file", m_storage.Bytes(".bad"));
        // The kept copy holds the damaged bytes unchanged.
        EXPECT_EQ(c.bytes, m_storage.Bytes(".bad1"));

        AddUser(db, L"Fresh");
        db.Save();
        CVoFilterDatabase reloaded;
        reloaded.Load();
        EXPECT_EQ((std::set<std::wstring>{L"Fresh"}), UserFilters(reloaded));
        // Saving the fresh file leaves the kept copy untouched.
        EXPECT_EQ(c.bytes, m_storage.Bytes(".bad1"));
    }
}

// Every rename fails, so Load cannot move the damaged file aside, and Save must then leave it in
// place rather than write over it.
TEST_F(UserFileSafety, AnUnreadableFileThatCannotBeMovedIsNeverOverwritten) {
    const std::string damaged = "damaged beyond reading";
    m_storage.Write(damaged);
    CFaultyLayer noRenames(VO_GetFileLayer(), EOp::Rename, 1, true);
    VO_SetFileLayer(&noRenames);
    CVoFilterDatabase db;
    db.Load();
    AddUser(db, L"New");
    db.Save();
    EXPECT_EQ(damaged, m_storage.Bytes());

    VO_SetFileLayer(nullptr);
    // .bad is expected here rather than .bad1, since no earlier damaged copy sits in this folder.
    db.Save(); // now the file can be moved aside first
    EXPECT_EQ(damaged, m_storage.Bytes(".bad"));
    CVoFilterDatabase reloaded;
    reloaded.Load();
    EXPECT_EQ((std::set<std::wstring>{L"New"}), UserFilters(reloaded));
}

} // namespace
