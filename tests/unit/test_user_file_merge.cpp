// Saves of several processes over one user file: what a save folds in from the file on disk,
// that it waits for another holder of the lock, and that the file is there at every step.
#include "filtergui/filtergui.h"
#include "filtergui/vo_files.h"
#include "filtergui/vo_litevariant.h"

#include "database/user_file_content.h"

#include "forwarding_file_layer.h"
#include "test_storage.h"
#include "user_file_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// --- The merge as a table. Contents are written as tokens: "A" is user filter A, each prime
// a changed version of it; "@X" the name override of built-in X (primes: another user name);
// "?t" the search text t. ---

SStoredEntry Custom(const std::wstring& name, unsigned version) {
    // The first emission point sits at 500 + version nm, which Tokens reads back as the count of
    // primes: version 2 gives 502 and "A''".
    CVoOpticalFilterSpectrum em;
    em.AddPoint({VO_OFSP_FROM, 500.0 + version});
    SStoredEntry e;
    e.m_uType = eFilterTypeUser;
    e.m_cFilter = CVoOpticalFilter(CVoStringW(name.c_str()), VO_OFP_EMISSION, VO_OFN_ORDINARY,
                                   VO_OFST_BANDPASS, 0x00FF00, nullptr, &em, nullptr);
    return e;
}

// The shown name ends in the version after a space, as in "X shown 1", which Tokens parses back.
SStoredEntry Override(const std::wstring& name, unsigned version) {
    SStoredEntry e;
    e.m_cFilter.SetName(CVoStringW(name.c_str()));
    e.m_cFilter.SetUserName(CVoStringW((name + L" shown " + std::to_wstring(version)).c_str()));
    e.m_aColumns[0] = CVoStringW(name.c_str());
    return e;
}

SUserFileContent Content(const std::string& tokens) {
    SUserFileContent content;
    std::istringstream in(tokens);
    for (std::string token; in >> token;) {
        // Counts the trailing primes. For "A''" the last other character is at 0, so 3 - 0 - 1 =
        // 2.
        const size_t primes = token.size() - token.find_last_not_of('\'') - 1;
        // A leading '@' or '?' marks the section and is dropped from the body, as are the primes.
        const std::wstring body(token.begin() + (token[0] == '@' || token[0] == '?'),
                                token.end() - static_cast<long>(primes));
        if (token[0] == '?')
            content.m_aSearch.push_back(CVoStringW(body.c_str()));
        else if (token[0] == '@')
            content.m_aNames.push_back(Override(body, static_cast<unsigned>(primes)));
        else
            content.m_aCustom.push_back(Custom(body, static_cast<unsigned>(primes)));
    }
    return content;
}

std::string Narrow(const CVoStringW& text) {
    // Narrowed unit by unit, which is enough for the plain ASCII tokens.
    return std::string(text.c_str(), text.c_str() + text.GetLength());
}

// The tokens of a content, so that a failure reads like the table.
std::string Tokens(const SUserFileContent& content) {
    // Sections are written in a fixed order, so the expected column lists user filters, then
    // overrides, then searches.
    std::string out;
    const auto add = [&](const std::string& token) { out += (out.empty() ? "" : " ") + token; };
    for (const SStoredEntry& e : content.m_aCustom) {
        SVoOFSpectrumPoint p;
        e.m_cFilter.GetEmissionSpectrum()->GetPoint(0, p);
        // The primes come from the first emission point: 503 nm gives three.
        add(Narrow(e.Key()) + std::string(static_cast<size_t>(p.m_dWavelength - 500.0), '\''));
    }
    for (const SStoredEntry& e : content.m_aNames) {
        const std::string shown = Narrow(e.m_cFilter.GetUserFilterName());
        // The number after the last space of the shown name gives the primes, so only names made
        // by Override parse here.
        add("@" + Narrow(e.Key()) + std::string(std::stoul(shown.substr(shown.rfind(' '))), '\''));
    }
    for (const CVoStringW& text : content.m_aSearch)
        add("?" + Narrow(text));
    return out;
}

struct SMergeCase {
    const char* name;
    // Each field is a token string as Content reads it: the common ancestor, this process's
    // version and the other side's.
    const char* base;
    const char* ours;
    const char* theirs;
    const char* merged;
};

// Note these rows: a delete here beats a change elsewhere, and on a conflict ours wins. A search
// added elsewhere goes before ours. When two different filters are added under one name, theirs
// keeps it and ours takes the first free suffix (X_1, or X_2 when X_1 is taken); identical
// additions become one.
constexpr SMergeCase kMergeCases[] = {
    {"AddedElsewhereIsKept", "", "A", "B", "A B"},
    {"AddedOnBothSides", "C", "C A", "C B", "C A B"},
    {"DeletedHereStaysDeleted", "A B", "A", "A B", "A"},
    {"DeletedElsewhereStaysDeleted", "A B", "A B", "A", "A"},
    {"ChangedElsewhereIsTaken", "A B", "A B", "A' B", "A' B"},
    {"ChangedHereIsKept", "A", "A'", "A", "A'"},
    {"ChangedOnBothSidesKeepsOurs", "A", "A'", "A''", "A'"},
    {"DeletedHereWinsOverAChangeElsewhere", "A", "", "A'", ""},
    {"OverrideAddedElsewhere", "@X", "@X @Y", "@X @Z", "@X @Y @Z"},
    {"OverridesChangedOnEachSide", "@X @Y", "@X @Y'", "@X' @Y", "@X' @Y'"},
    {"SectionsKeepTheirOwnKeys", "", "A", "@A", "A @A"},
    {"SameBaseNameTwice", "A A", "A A'", "A A", "A A'"},
    {"SearchAddedElsewhereComesBeforeOurs", "?a", "?a ?b", "?a ?c", "?c ?a ?b"},
    {"SearchUnchangedHereTakesTheFiles", "?a", "?a", "?a ?c", "?a ?c"},
    {"SearchRemovedHereStaysRemoved", "?a ?b", "?b ?d", "?a ?b", "?b ?d"},
    {"NothingChanged", "A @X ?a", "A @X ?a", "A @X ?a", "A @X ?a"},
    {"AddedOnBothSidesUnderOneName", "C", "C X", "C X'", "C X_1 X'"},
    {"AddedOnBothSidesAlike", "", "X", "X", "X"},
    {"FreeNameSkipsNamesTaken", "X_1", "X_1 X", "X_1 X'", "X_1 X_2 X'"},
};

class UserFileMerge : public testing::TestWithParam<SMergeCase> {};

TEST_P(UserFileMerge, KeepsWhatEitherSideChanged) {
    const SMergeCase& c = GetParam();
    // Each column is parsed, merged three ways and turned back into tokens, so a failure shows
    // both sides as table text.
    EXPECT_EQ(c.merged, Tokens(MergeContent(Content(c.base), Content(c.ours), Content(c.theirs))));
}

INSTANTIATE_TEST_SUITE_P(Table, UserFileMerge, testing::ValuesIn(kMergeCases),
                         [](const testing::TestParamInfo<SMergeCase>& info) {
                             return std::string(info.param.name);
                         });

// --- Names given on both sides ---

SStoredEntry Shown(SStoredEntry e, const wchar_t* userName) {
    // Works on a copy, so the entry passed in is left unchanged. Key keeps the base name, as the
    // test below checks.
    e.m_cFilter.SetUserName(CVoStringW(userName));
    return e;
}

std::vector<std::wstring> ShownNames(const std::vector<SStoredEntry>& entries) {
    // Keeps the entries' order. The tests compare GetName against the names set through Shown.
    std::vector<std::wstring> names;
    for (const SStoredEntry& e : entries)
        names.push_back(e.m_cFilter.GetName().c_str());
    return names;
}

TEST(UserFileMergeNames, ARenameHereYieldsToAFilterOfThatNameAddedElsewhere) {
    SUserFileContent base, ours, theirs;
    base.m_aCustom = {Custom(L"R", 0)};
    // Ours renames R to NEW while theirs adds a filter named NEW.
    ours.m_aCustom = {Shown(Custom(L"R", 0), L"NEW")};
    theirs.m_aCustom = {Custom(L"R", 0), Custom(L"NEW", 0)};
    std::vector<SMergeRename> renamed;
    // The renames the merge had to make are reported through the last argument.
    const SUserFileContent merged = MergeContent(base, ours, theirs, nullptr, &renamed);
    // Ours yields: R shows as NEW_1 and keeps its key, while theirs keeps NEW.
    EXPECT_EQ((std::vector<std::wstring>{L"NEW_1", L"NEW"}), ShownNames(merged.m_aCustom));
    EXPECT_EQ(L"R", merged.m_aCustom[0].Key());
    ASSERT_EQ(1u, renamed.size());
    EXPECT_EQ(L"NEW", renamed[0].m_strShownName);
    // Each rename is reported as the name wanted and the name given.
    EXPECT_EQ(L"NEW_1", renamed[0].m_strNewShownName);
}

TEST(UserFileMergeNames, AFilterNewHereYieldsToABuiltInRenamedElsewhereAndToTakenNames) {
    SUserFileContent base, ours, theirs;
    base.m_aNames = {Override(L"DAPI", 0)};
    ours.m_aNames = base.m_aNames;
    ours.m_aCustom = {Custom(L"Nuclei", 0)};
    // Theirs shows the built-in DAPI as Nuclei, the name ours gave its new filter.
    theirs.m_aNames = {Shown(Override(L"DAPI", 0), L"Nuclei")};
    std::vector<SMergeRename> renamed;
    const SUserFileContent merged =
        MergeContent(base, ours, theirs, nullptr, &renamed,
                     [](const CVoStringW& name) { return name == L"Nuclei_1"; });
    EXPECT_EQ(std::vector<std::wstring>{L"Nuclei_2"}, ShownNames(merged.m_aCustom));
    EXPECT_EQ(L"Nuclei_2", merged.m_aCustom[0].Key()); // new here: stored under a name of its own
    EXPECT_EQ(std::vector<std::wstring>{L"Nuclei"}, ShownNames(merged.m_aNames));
    ASSERT_EQ(1u, renamed.size());
    // ApplyRenames carries the rename into ours, so this process's own records follow the merge.
    ApplyRenames(ours, renamed);
    EXPECT_EQ(L"Nuclei_2", ours.m_aCustom[0].Key());
}

TEST(UserFileMergeNames, BuiltInsRenamedAlikeOnBothSidesKeepTheOtherSidesName) {
    SUserFileContent base, ours, theirs;
    base.m_aNames = {Override(L"DAPI", 0), Override(L"FITC", 0)};
    ours.m_aNames = {Shown(Override(L"DAPI", 0), L"Blue"), Override(L"FITC", 0)};
    theirs.m_aNames = {Override(L"DAPI", 0), Shown(Override(L"FITC", 0), L"Blue")};
    // Ours's DAPI yields and shows as Blue_1, while theirs's FITC keeps Blue.
    const SUserFileContent merged = MergeContent(base, ours, theirs);
    EXPECT_EQ((std::vector<std::wstring>{L"Blue_1", L"Blue"}), ShownNames(merged.m_aNames));
}

// --- Saves over a real file ---

class UserFileSaves : public testing::Test {
protected:
    // The search list is process-wide and stored with the file, so each case starts with it empty.
    void SetUp() override { GetSearchList().clear(); }
    void TearDown() override {
        VO_SetFileLayer(nullptr);
        GetSearchList().clear();
    }
    // Sets the shown name of the record with that base name, and fails the test if there is none.
    static void Rename(CVoFilterDatabase& db, const wchar_t* baseName, const wchar_t* shown) {
        unsigned index = 0;
        ASSERT_EQ(0, db.FindFilter(CVoStringW(baseName), index, eNameBase));
        db[index].m_cOpticalFilter.SetUserName(CVoStringW(shown));
    }
    CTestStorage m_storage;
};

TEST_F(UserFileSaves, ASaveFoldsInWhatAnotherProcessStoredMeanwhile) {
    CVoFilterDatabase db;
    db.Load();
    AddUser(db, L"Here");
    AddUser(db, L"Doomed");
    // Creates the file with Here and Doomed; this is what the process last wrote.
    db.Save();

    // Another process saves: a filter of its own, a renamed built-in, a search.
    const std::wstring path = m_storage.File().wstring();
    // The other process's save is done by hand: read the tree, change its content, and write it
    // back the way the program writes it.
    CVoLiteVariantR file;
    ASSERT_EQ(0, file.LoadFromFile(path.c_str()));
    SUserFileContent other = ContentOfTree(file);
    other.m_aCustom.push_back(Custom(L"Elsewhere", 0));
    for (SStoredEntry& e : other.m_aNames) {
        if (e.Key() == L"DAPI")
            e.m_cFilter.SetUserName(CVoStringW(L"Nuclei"));
    }
    other.m_aSearch.push_back(CVoStringW(L"dapi"));
    CVoLiteVariantW w;
    WriteContent(w, other);
    CVoLiteVariantR tree;
    w.Finalize(tree);
    ASSERT_EQ(0, tree.SaveToFile(path.c_str()));

    // This process goes on with what it loaded: deletes, renames, searches, saves.
    unsigned doomed = 0;
    ASSERT_EQ(0, db.FindFilter(CVoStringW(L"Doomed"), doomed, eNameBase));
    db.DeleteFilter(doomed);
    Rename(db, L"FITC", L"Green");
    GetSearchList().push_back(CVoStringW(L"gfp"));
    // Ours deleted Doomed and renamed FITC, while theirs added Elsewhere, renamed DAPI and added a
    // search. The merge must keep all of these.
    db.Save();
    EXPECT_EQ(eUserFileSaved, GetLastSaveStatus().m_eResult);

    GetSearchList().clear();
    CVoFilterDatabase loaded;
    loaded.Load();
    EXPECT_EQ((std::set<std::wstring>{L"Here", L"Elsewhere"}), UserFilters(loaded));
    EXPECT_EQ(L"Nuclei", ShownName(loaded, L"DAPI"));
    EXPECT_EQ(L"Green", ShownName(loaded, L"FITC"));
    ASSERT_EQ(2u, GetSearchList().size());
    // The other process's search comes before this process's own.
    EXPECT_EQ(std::wstring(L"dapi"), GetSearchList()[0].c_str());
    EXPECT_EQ(std::wstring(L"gfp"), GetSearchList()[1].c_str());
}

// Another process's save, written into the file as that process would: what the file holds,
// changed by change.
template <class Change> void SaveElsewhere(const fs::path& file, Change change) {
    CVoLiteVariantR tree;
    SUserFileContent content;
    // An existing file gives the content to change. Without one, the other process starts from the
    // default records alone.
    if (fs::exists(file)) {
        ASSERT_EQ(0, tree.LoadFromFile(file.wstring().c_str()));
        content = ContentOfTree(tree);
    } else {
        CVoFilterDatabase fresh;
        fresh.LoadDefault();
        content = ContentOfRecords(&fresh[0], fresh.GetCount(), {});
    }
    change(content);
    CVoLiteVariantW w;
    WriteContent(w, content);
    CVoLiteVariantR written;
    w.Finalize(written);
    ASSERT_EQ(0, written.SaveToFile(file.wstring().c_str()));
}

// Changes the shown name of each override whose key is baseName.
void RenameIn(SUserFileContent& content, const wchar_t* baseName, const wchar_t* shown) {
    for (SStoredEntry& e : content.m_aNames) {
        if (e.Key() == baseName)
            e.m_cFilter.SetUserName(CVoStringW(shown));
    }
}

TEST_F(UserFileSaves, AFileThatAppearedAfterTheLoadKeepsWhatItsWriterChanged) {
    CVoFilterDatabase db;
    // The later save must merge with a file this process never saw.
    db.Load(); // no file yet
    SaveElsewhere(m_storage.File(), [](SUserFileContent& c) {
        RenameIn(c, L"DAPI", L"Nuclei");
        c.m_aCustom.push_back(Custom(L"Elsewhere", 0));
    });
    // This process's own change, made after the other process's file appeared.
    Rename(db, L"FITC", L"Green");
    db.Save();
    CVoFilterDatabase loaded;
    loaded.Load();
    EXPECT_EQ(L"Nuclei", ShownName(loaded, L"DAPI"));
    EXPECT_EQ(L"Green", ShownName(loaded, L"FITC"));
    EXPECT_EQ(std::set<std::wstring>{L"Elsewhere"}, UserFilters(loaded));
}

TEST_F(UserFileSaves, EntriesALoadCannotTakeAreDroppedByTheNextSave) {
    SaveElsewhere(m_storage.File(), [](SUserFileContent& c) {
        // An override of a built-in that does not exist, and a user filter with a built-in's name:
        // the next load can take neither.
        c.m_aNames.push_back(Override(L"No such filter", 1));
        c.m_aCustom.push_back(Custom(L"DAPI", 0)); // a user filter named like a built-in
    });
    CVoFilterDatabase db;
    db.Load();
    db.Save();
    CVoLiteVariantR tree;
    ASSERT_EQ(0, tree.LoadFromFile(m_storage.File().wstring().c_str()));
    const SUserFileContent saved = ContentOfTree(tree);
    // The save writes only what the load took, so both entries are gone from the file.
    EXPECT_TRUE(saved.m_aCustom.empty());
    for (const SStoredEntry& e : saved.m_aNames)
        EXPECT_NE(L"No such filter", e.Key());
}

std::wstring EmissionStart(CVoFilterDatabase& db, const wchar_t* baseName) {
    unsigned index = 0;
    if (db.FindFilter(CVoStringW(baseName), index, eNameBase) != 0)
        return L"<none>";
    SVoOFSpectrumPoint p;
    db[index].m_cOpticalFilter.GetEmissionSpectrum()->GetPoint(0, p);
    return std::to_wstring(static_cast<int>(p.m_dWavelength));
}

TEST_F(UserFileSaves, EverySaveOfAProcessKeepsWhatOthersStoredBeforeItsLastSave) {
    SaveElsewhere(m_storage.File(), [](SUserFileContent& c) {
        c.m_aCustom.push_back(Custom(L"Doomed", 0));
        c.m_aCustom.push_back(Custom(L"Changing", 0));
    });
    CVoFilterDatabase db;
    db.Load();
    // Changes the file after this process loaded it and before its first save.
    SaveElsewhere(m_storage.File(), [](SUserFileContent& c) {
        c.m_aCustom.erase(c.m_aCustom.begin());         // Doomed deleted
        c.m_aCustom[0] = Custom(L"Changing", 3);        // changed
        c.m_aCustom.push_back(Custom(L"Elsewhere", 0)); // added
        RenameIn(c, L"DAPI", L"Nuclei");
    });
    AddUser(db, L"First");
    // The first save merges the other process's changes in.
    db.Save();
    AddUser(db, L"Second");
    db.Save(); // holds none of the other's work itself: must not undo it
    GetSearchList().clear();
    CVoFilterDatabase loaded;
    loaded.Load();
    EXPECT_EQ((std::set<std::wstring>{L"Changing", L"Elsewhere", L"First", L"Second"}),
              UserFilters(loaded));
    // Custom(L"Changing", 3) gives 500 + 3.
    EXPECT_EQ(L"503", EmissionStart(loaded, L"Changing"));
    EXPECT_EQ(L"Nuclei", ShownName(loaded, L"DAPI"));
}

TEST_F(UserFileSaves, AFilterStoredElsewhereUnderTheSameNewNameKeepsItAndOursTakesAFreeOne) {
    CVoFilterDatabase db;
    db.Load();
    SaveElsewhere(m_storage.File(), [](SUserFileContent& c) {
        // Version 200 puts the first emission point at 500 + 200 nm, which tells it apart from
        // ours by EmissionStart.
        c.m_aCustom.push_back(Custom(L"X", 200)); // 700 nm
    });
    AddUser(db, L"X");
    db.Save();
    const SUserFileSaveStatus status = GetLastSaveStatus();
    EXPECT_EQ(eUserFileSaved, status.m_eResult);
    // Each pair holds the name asked for and the name given.
    ASSERT_EQ(1u, status.m_aRenamed.size());
    EXPECT_EQ(L"X", status.m_aRenamed[0].first);
    EXPECT_EQ(L"X_1", status.m_aRenamed[0].second);
    // The record in this process's database already shows X_1.
    EXPECT_EQ((std::set<std::wstring>{L"X_1"}), UserFilters(db)); // this process follows
    db.Save();
    // The second save finds nothing to rename, since db now uses X_1.
    EXPECT_TRUE(GetLastSaveStatus().m_aRenamed.empty());

    GetSearchList().clear();
    CVoFilterDatabase loaded;
    loaded.Load();
    EXPECT_EQ((std::set<std::wstring>{L"X", L"X_1"}), UserFilters(loaded));
    // Theirs keeps X with its own spectrum.
    EXPECT_EQ(L"700", EmissionStart(loaded, L"X"));
}

// Checks before and after every operation of a save that the file is in its place.
class CWatchingLayer : public CForwardingFileLayer {
public:
    explicit CWatchingLayer(std::wstring file) : m_file(std::move(file)) {}

    int m_nChecks = 0;
    int m_nMissing = 0;

private:
    // Counts every check, and separately every time the file is absent.
    void Check() {
        ++m_nChecks;
        m_nMissing += !m_os.Exists(m_file);
    }
    // Checks before and after the forwarded call, so the file's absence during any watched step
    // shows.
    template <class Operation> auto Watched(Operation operation) {
        Check();
        auto result = operation();
        Check();
        return result;
    }

public:
    // Each file operation overridden below is forwarded through Watched; operations not overridden
    // here are not checked.
    EVoReadResult ReadAll(const std::wstring& path, std::string& bytes) override {
        return Watched([&] { return m_os.ReadAll(path, bytes); });
    }
    void* Create(const std::wstring& path) override {
        return Watched([&] { return m_os.Create(path); });
    }
    bool Write(void* file, const void* data, size_t size) override {
        return Watched([&] { return m_os.Write(file, data, size); });
    }
    bool Close(void* file) override {
        return Watched([&] { return m_os.Close(file); });
    }
    bool Rename(const std::wstring& from, const std::wstring& to) override {
        return Watched([&] { return m_os.Rename(from, to); });
    }
    bool Remove(const std::wstring& path) override {
        return Watched([&] { return m_os.Remove(path); });
    }
    bool Link(const std::wstring& existing, const std::wstring& link) override {
        return Watched([&] { return m_os.Link(existing, link); });
    }

private:
    std::wstring m_file;
};

TEST_F(UserFileSaves, TheFileIsInItsPlaceAtEveryStepAndTheBackupHoldsThePreviousOne) {
    CVoFilterDatabase db;
    db.Load();
    AddUser(db, L"First");
    db.Save();
    // Installed only around the later saves. During the first save the file does not exist yet,
    // which would count as missing.
    CWatchingLayer watching(m_storage.File().wstring());
    for (const wchar_t* name : {L"Second", L"Third"}) {
        // The file before this save, which its backup must hold afterwards.
        const std::string previous = m_storage.Bytes();
        AddUser(db, name);
        VO_SetFileLayer(&watching);
        db.Save();
        VO_SetFileLayer(nullptr);
        EXPECT_EQ(eUserFileSaved, GetLastSaveStatus().m_eResult);
        EXPECT_EQ(previous, m_storage.Bytes(".bak"));
        EXPECT_FALSE(m_storage.Exists(".tmp"));
    }
    // More than 10 checks show that the layer saw the saves.
    EXPECT_GT(watching.m_nChecks, 10);
    EXPECT_EQ(0, watching.m_nMissing);
}

// Counts the reads of one file before a save starts writing (where links are not to be had,
// the backup is then made by reading the file again).
class CReadCountingLayer : public CForwardingFileLayer {
public:
    EVoReadResult ReadAll(const std::wstring& path, std::string& bytes) override {
        // Counts reads of the user file made before the first Create; reads once writing has
        // begun, such as a backup made by reading, are not counted.
        m_nReads += EndsWith(path, L"OpticalFilters.bin") && !m_bWriting;
        return m_os.ReadAll(path, bytes);
    }
    void* Create(const std::wstring& path) override {
        m_bWriting = true;
        return m_os.Create(path);
    }
    // Clears the writing flag, so each save counts its own reads before its first Create; m_nReads
    // keeps adding up across saves.
    void Save(CVoFilterDatabase& db) {
        m_bWriting = false;
        db.Save();
    }
    int m_nReads = 0;

private:
    bool m_bWriting = false;
};

TEST_F(UserFileSaves, ASaveReadsTheFileOnlyWhenAnotherProcessWroteIt) {
    CVoFilterDatabase db;
    db.Load();
    AddUser(db, L"First");
    db.Save();
    CReadCountingLayer counting;
    VO_SetFileLayer(&counting);
    // As this process left it: written as the records are, nothing read or merged.
    AddUser(db, L"Second");
    // Nothing is read, since this process wrote the file last.
    counting.Save(db);
    EXPECT_EQ(eUserFileSaved, GetLastSaveStatus().m_eResult);
    EXPECT_EQ(0, counting.m_nReads);
    const std::string unchanged = m_storage.Bytes();

    // Another process's save, even of the same size, is read and merged.
    SaveElsewhere(m_storage.File(), [](SUserFileContent& c) {
        ASSERT_FALSE(c.m_aCustom.empty());
        // "Secund" has as many characters as "Second", so the file keeps its size and size alone
        // cannot show the change.
        c.m_aCustom.back().m_cFilter.SetName(CVoStringW(L"Secund"));
    });
    ASSERT_EQ(unchanged.size(), m_storage.Bytes().size());
    AddUser(db, L"Third");
    counting.Save(db);
    // One read in all: the changed file was read once to merge it.
    EXPECT_EQ(1, counting.m_nReads);
    VO_SetFileLayer(nullptr);
    CVoFilterDatabase loaded;
    // This fresh load runs without the counting layer, so its read is not counted.
    loaded.Load();
    // The other process renamed it: its version counts.
    EXPECT_EQ((std::set<std::wstring>{L"First", L"Secund", L"Third"}), UserFilters(loaded));

    // Loaded afresh, the file is known again: the next save reads nothing either.
    VO_SetFileLayer(&counting);
    AddUser(loaded, L"Fourth");
    // The load made the file known again, so this save adds no read and the count stays at 1.
    counting.Save(loaded);
    EXPECT_EQ(1, counting.m_nReads);
}

TEST_F(UserFileSaves, ASaveWaitsWhileAnotherHolderHasTheLock) {
    CVoFilterDatabase db;
    db.Load();
    AddUser(db, L"Patient");
    // Held through the layer as another holder would hold it, so the save in the thread has to
    // wait.
    void* other = VO_GetFileLayer().Lock(m_storage.File(".lock").wstring(), 0);
    ASSERT_NE(nullptr, other);
    std::thread saver([&] { db.Save(); });
    // Half a second lets the thread start its save and reach the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // No save wrote the file before this one, so its absence shows the save is still waiting.
    EXPECT_FALSE(m_storage.Exists()); // still waiting
    VO_GetFileLayer().Unlock(other);
    saver.join();
    // Read after the join, so the status is the one the thread's save left.
    EXPECT_EQ(eUserFileSaved, GetLastSaveStatus().m_eResult);
    CVoFilterDatabase loaded;
    loaded.Load();
    EXPECT_EQ((std::set<std::wstring>{L"Patient"}), UserFilters(loaded));
}

} // namespace
