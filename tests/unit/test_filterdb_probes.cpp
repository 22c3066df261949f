// filterdb's probe commands over hostile user probe files: every figure a number, every line
// one line, every refusal short.
#include "filterdb_commands.h"

#include "filtergui/filtergui.h"

#include "test_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Result of one in-process tool run: the exit code, which stays -1 until Run returns, and
// everything written to standard output and standard error.
struct SRun {
    int code = -1;
    std::string out;
    std::string err;
};

class FilterdbProbes : public testing::Test {
protected:
    // Each test starts from a default-constructed global database, so nothing loaded by an earlier
    // test is seen.
    void SetUp() override { g_sFilterDatabase = CVoFilterDatabase(); }
    void TearDown() override {
        // The probe folder is removed before the reload, so a reload that reads it finds none of
        // this test's files.
        std::filesystem::remove_all(m_storage.Folder() / "Probes");
        CVoFluoProbeBase::ReloadUserProbes(nullptr);
        g_sFilterDatabase = CVoFilterDatabase();
    }

    // Writes one probe file under the storage folder's Probes directory, creating that directory
    // on first use.
    void Write(const char* name, const std::string& text) const {
        std::filesystem::create_directories(m_storage.Folder() / "Probes");
        // Binary mode writes the bytes exactly as given, so control characters and line ends reach
        // the parser with no newline translation.
        std::ofstream(m_storage.Folder() / "Probes" / name, std::ios::binary) << text;
    }

    // Runs filterdb::Run with string streams in place of the console, so a test can compare whole
    // outputs and the exit code.
    static SRun Tool(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        SRun run;
        run.code = filterdb::Run(args, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    CTestStorage m_storage;
};

// The same curves in 0..1 and near the largest double: the same figures, never "nan".
TEST_F(FilterdbProbes, FiguresOfAProbeNearTheLargestDouble) {
    // Two probes with the same curve shapes: "Unit" with values from 0 to 1, and "Huge" with those
    // values times 1.7e308.
    std::string text = "wavelength,Unit ex,Unit em,Huge ex,Huge em\n";
    for (int nm = 300; nm <= 700; nm += 5) {
        // Excitation rises from 0 at 300 nm to 1 at 400 nm, then falls back to 0 at 500 nm; for
        // example, nm = 350 gives 0.5 and nm = 450 gives 0.5. Emission is 0 below 450 nm, rises to
        // 1 at 550 nm, then falls to 0 at 700 nm.
        const double ex = nm < 400 ? (nm - 300) / 100.0 : nm < 500 ? (500 - nm) / 100.0 : 0.0;
        const double em = nm < 450 ? 0.0 : nm < 550 ? (nm - 450) / 100.0 : (700 - nm) / 150.0;
        std::ostringstream row;
        // Seventeen significant digits write each double so that it reads back as the same value,
        // so Huge is exactly Unit scaled.
        row.precision(17);
        // A peak of 1.7e308 is finite, but adding two such values overflows to infinity, and inf -
        // inf or inf/inf gives nan.
        row << nm << ',' << ex << ',' << em << ',' << ex * 1.7e308 << ',' << em * 1.7e308;
        text += row.str() + "\n";
    }
    Write("huge.csv", text);

    const SRun unitRank = Tool({"rank", "Unit", "--top", "5"});
    const SRun hugeRank = Tool({"rank", "Huge", "--top", "5"});
    EXPECT_EQ(0, hugeRank.code);
    EXPECT_EQ("", hugeRank.err);
    // The ranked figures must match the Unit probe byte for byte, so scaling the curves must
    // change no figure.
    EXPECT_EQ(unitRank.out, hugeRank.out);
    EXPECT_EQ(std::string::npos, hugeRank.out.find("nan")) << hugeRank.out;

    const SRun unitMatch = Tool({"match", "Unit", "--cube", "UV-2A"});
    const SRun hugeMatch = Tool({"match", "Huge", "--cube", "UV-2A"});
    EXPECT_EQ(0, hugeMatch.code);
    EXPECT_NE(std::string::npos, hugeMatch.out.find("relative brightness: ")) << hugeMatch.out;
    EXPECT_EQ(std::string::npos, hugeMatch.out.find("nan")) << hugeMatch.out;
    // Only the text from "excitation:" onward is compared; the text before it may differ between
    // the two runs.
    EXPECT_EQ(unitMatch.out.substr(unitMatch.out.find("excitation:")),
              hugeMatch.out.substr(hugeMatch.out.find("excitation:")));
}

// A name with a control character would split the tab-separated listing or the terminal: the
// file is refused on one short line, and the good file beside it is listed.
TEST_F(FilterdbProbes, ControlCharactersInNamesAreRefused) {
    Write("a.csv", "wavelength,Bad\x1B[2J\tname ex\n400,1\n401,1\n");
    Write("b.csv", "wavelength,Good ex\n400,1\n401," + std::string(1 << 20, '5') + "\x1B\n");
    Write("c.csv", "wavelength,Fine ex\n400,1\n401,0.5\n");
    const SRun run = Tool({"probes", "--group", "Custom"});
    EXPECT_EQ(0, run.code);
    EXPECT_EQ(std::string::npos, run.out.find('\x1B'));
    // The listing must begin with a digit, not with an error or a stray byte.
    EXPECT_EQ(0u, run.out.find_first_of("0123456789")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("\tCustom\tFine\t")) << run.out;
    // Exactly one line is listed: Fine. Good is refused with its file even though its name is
    // clean.
    EXPECT_EQ(1u, static_cast<size_t>(std::count(run.out.begin(), run.out.end(), '\n')));
    // Each refusal is "file:line: message" on one line, with control bytes written as \x1B and \t
    // escapes.
    EXPECT_EQ("a.csv:1: the probe name \"Bad\\x1B[2J\\tname\" holds a control character or line "
              "break\n"
              "b.csv:3: not a number: \"" +
                  std::string(60, '5') + "\"...\n",
              run.err);
}

} // namespace
