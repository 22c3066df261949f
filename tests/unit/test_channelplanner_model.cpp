// The channel planner: the catalogue's probes over the demo's turret and over cubes where the
// brightest choice is the wrong one, channels of changers and laser lines, and the edge cases.
#include "dialogs/channelplanner/channelplanner_model.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

class ChannelPlanner : public testing::Test {
protected:
    // Loads the database once for the whole suite; a result other than 0 stops it.
    static void SetUpTestSuite() { ASSERT_EQ(0, s_db.Load()); }

    // Looks a filter up by its shown name, reporting the name when the lookup fails.
    static const CFilterItem* Filter(const wchar_t* name) {
        unsigned index = 0;
        EXPECT_EQ(0, s_db.FindFilter(name, index, eNameShown)) << CVoStringW(name).c_str();
        return &s_db[index];
    }
    // Turns catalogue names into planner probes in the order given, scanning every catalogue entry
    // for each name; the size check catches a name that is missing, matches twice or gives no
    // probe.
    static std::vector<SPlannerProbe> Probes(std::initializer_list<const wchar_t*> names) {
        std::vector<SPlannerProbe> probes;
        for (const wchar_t* name : names) {
            for (unsigned i = 0; i < CVoFluoProbeBase::GetCount(); ++i) {
                CVoStringW n, second, group;
                if (CVoFluoProbeBase::GetProbeName(i, n, second, group) == 0 && n == name) {
                    const std::optional<SPlannerProbe> probe = PlannerProbe(i);
                    EXPECT_TRUE(probe) << CVoStringW(name).c_str();
                    if (probe)
                        probes.push_back(*probe);
                }
            }
        }
        EXPECT_EQ(probes.size(), names.size());
        return probes;
    }
    // plan.assignment holds one channel index per probe; this maps each probe name to that
    // channel's name, and an empty assignment gives an empty map.
    static std::map<std::wstring, std::wstring>
    Assigned(const std::vector<SPlannerProbe>& probes, const std::vector<SPlannerChannel>& channels,
             const SChannelPlan& plan) {
        std::map<std::wstring, std::wstring> assigned;
        for (size_t p = 0; p < plan.assignment.size(); ++p)
            assigned[probes[p].name.c_str()] =
                channels[static_cast<size_t>(plan.assignment[p])].name.c_str();
        return assigned;
    }

    // Shared by every test in the suite and loaded only once.
    static CVoFilterDatabase s_db;
};
CVoFilterDatabase ChannelPlanner::s_db;

// The demo's turret: DAPI, FITC, TRITC, Cy5 HYQ, B-2A and an empty position.
TEST_F(ChannelPlanner, DemoTurretPutsEachProbeOnItsOwnCube) {
    const std::vector<SPlannerProbe> probes = Probes({L"DAPI", L"EGFP", L"mCherry", L"Cy5"});
    const std::vector<SPlannerChannel> channels =
        ChangerChannels({Filter(L"DAPI"), Filter(L"FITC"), Filter(L"TRITC"), Filter(L"Cy5 HYQ"),
                         Filter(L"B-2A"), Filter(L"Empty")},
                        {});
    ASSERT_EQ(channels.size(), 5u) << "the empty position is no channel";
    const SChannelPlan plan = PlanChannels(probes, channels);
    EXPECT_TRUE(plan.relative) << "DAPI and Cy5 have no constants";
    const std::map<std::wstring, std::wstring> want = {
        {L"DAPI", L"DAPI"}, {L"EGFP", L"FITC"}, {L"mCherry", L"TRITC"}, {L"Cy5", L"Cy5 HYQ"}};
    EXPECT_EQ(Assigned(probes, channels, plan), want);

    // Among the chosen channels each probe's own one dominates its row, and its signal
    // outweighs what the others send there.
    ASSERT_EQ(plan.ratio.size(), probes.size());
    for (size_t p = 0; p < probes.size(); ++p) {
        const size_t own = static_cast<size_t>(plan.assignment[p]);
        for (size_t q = 0; q < probes.size(); ++q) {
            const size_t other = static_cast<size_t>(plan.assignment[q]);
            if (q != p) {
                EXPECT_GT(*plan.signal[p][own], *plan.signal[p][other])
                    << probes[p].name.c_str() << " in " << channels[other].name.c_str();
            }
        }
        // A probe's ratio above 1 means its own signal outweighs the bleed-through into its
        // channel.
        EXPECT_GT(plan.ratio[p], 1.0) << probes[p].name.c_str();
    }
}

// The brightest cube for EGFP alone is a long-pass one, which also collects mCherry: the plan
// takes the band-pass cube.
TEST_F(ChannelPlanner, BleedThroughOutweighsBrightness) {
    const std::vector<SPlannerProbe> probes = Probes({L"EGFP", L"mCherry"});
    const std::vector<SPlannerChannel> channels =
        CubeChannels({Filter(L"GFP-L"), Filter(L"GFP-B"), Filter(L"TxRed")}, SLightSource());
    const SChannelPlan plan = PlanChannels(probes, channels);
    ASSERT_EQ(plan.best[0], 0) << "GFP-L is EGFP's brightest";
    EXPECT_FALSE(plan.relative) << "both have EC and QY";
    EXPECT_EQ(Assigned(probes, channels, plan),
              (std::map<std::wstring, std::wstring>{{L"EGFP", L"GFP-B"}, {L"mCherry", L"TxRed"}}));
    // A probe's row of bleed-through is its signal over that in its best channel.
    EXPECT_DOUBLE_EQ(*plan.bleed[0][0], 1.0);
    EXPECT_NEAR(*plan.bleed[0][1], *plan.signal[0][1] / *plan.signal[0][0], 1e-12);
}

TEST_F(ChannelPlanner, LaserLinesMakeChannelsWhereThePathPassesThem) {
    CVoOpticalFilterSpectrum band, line;
    // A 487 to 489 nm band and a lone 405 nm peak serve as two laser lines.
    band.AddPoint({VO_OFSP_FROM, 487});
    band.AddPoint({VO_OFSP_TO, 489});
    line.AddPoint({VO_OFSP_PEAK, 405});
    CFilterItem laser488, laser405;
    laser488.m_cOpticalFilter =
        CVoOpticalFilter(L"Laser 488 nm", VO_OFP_EXCITATION, VO_OFN_ORDINARY,
                         VO_OFST_NARROWBANDPASS, 0, &band, nullptr, nullptr);
    laser405.m_cOpticalFilter =
        CVoOpticalFilter(L"Laser 405 nm", VO_OFP_EXCITATION, VO_OFN_ORDINARY,
                         VO_OFST_NARROWBANDPASS, 0, &line, nullptr, nullptr);
    const std::vector<SPlannerChannel> channels =
        ChangerChannels({Filter(L"DAPI"), Filter(L"FITC")}, {&laser405, &laser488});
    std::vector<std::wstring> names;
    for (const SPlannerChannel& c : channels)
        names.push_back(c.name.c_str());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"DAPI", L"FITC", L"FITC + Laser 488 nm"}))
        << "the DAPI cube's exciter blocks 405 nm";

    // Through FITC and the 488 line, EGFP's excitation is its spectrum at 488 nm.
    const std::vector<SPlannerProbe> probes = Probes({L"EGFP", L"mCherry"});
    const SChannelPlan plan = PlanChannels(probes, channels);
    // Same probe and FITC cube, once with the lamp and once with the 488 line: emission must
    // match, excitation must rise.
    const std::optional<SCollectionFigures> lamp =
        PathFigures(probes[0].onGrid, channels[1].path, SLightSource());
    const std::optional<SCollectionFigures> laser =
        PathFigures(probes[0].onGrid, channels[2].path, SLightSource());
    ASSERT_TRUE(lamp && laser);
    EXPECT_NEAR(*laser->emission, *lamp->emission, 1e-12);
    EXPECT_GT(*laser->excitation, *lamp->excitation);
    EXPECT_TRUE(plan.signal[0][2]);
}

TEST_F(ChannelPlanner, AChannelOfUnknownWidthTakesNoProbe) {
    const std::vector<SPlannerProbe> probes = Probes({L"EGFP", L"mCherry"});
    std::vector<SPlannerChannel> channels =
        CubeChannels({Filter(L"GFP-B"), Filter(L"TxRed")}, SLightSource());
    channels[0].path.push_back(ReadPathFilter(*Filter(L"EM520"))); // a lone Peak
    const SChannelPlan plan = PlanChannels(probes, channels);
    // A channel of unknown width gives no signal or bleed value, shown as the dash text, and
    // leaves one usable channel for two probes, so nothing is assigned.
    EXPECT_FALSE(plan.signal[0][0]);
    EXPECT_FALSE(plan.bleed[1][0]);
    EXPECT_EQ(SignalText(plan, plan.signal[0][0]), L"\u2013");
    EXPECT_TRUE(plan.assignment.empty()) << "one usable channel for two probes";
    EXPECT_EQ(AssignmentLines(probes, channels, plan),
              std::vector<CVoStringW>{CVoStringW(L"There are fewer usable channels than probes.")});
}

TEST_F(ChannelPlanner, AssignmentLinesSayWhatWasChosen) {
    const std::vector<SPlannerProbe> probes = Probes({L"EGFP", L"mCherry"});
    const std::vector<SPlannerChannel> channels =
        CubeChannels({Filter(L"GFP-B"), Filter(L"TxRed")}, SLightSource());
    const SChannelPlan plan = PlanChannels(probes, channels);
    const std::vector<CVoStringW> lines = AssignmentLines(probes, channels, plan);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Find(L"EGFP: channel GFP-B (signal "), 0) << lines[0].c_str();
    EXPECT_NE(lines[1].Find(L", signal-to-bleed-through "), -1) << lines[1].c_str();
    // A single probe is below the planner's range, so the lines give that notice instead of
    // channels.
    EXPECT_EQ(AssignmentLines({probes[0]}, channels, PlanChannels({probes[0]}, channels)),
              std::vector<CVoStringW>{CVoStringW(L"Choose 2 to 6 probes.")});
}

struct SRatioCase {
    const char* name;
    double ratio;
    const wchar_t* text;
};

void PrintTo(const SRatioCase& c, std::ostream* os) {
    *os << c.name;
}

// Ratios are shown to one decimal, infinity when nothing bleeds through, and zero as 0.0.
const SRatioCase kRatios[] = {
    {"Number", 41.234, L"41.2"},
    {"NothingBleeds", std::numeric_limits<double>::infinity(), L"\u221E"},
    {"Zero", 0.0, L"0.0"},
};

class PlannerRatioText : public testing::TestWithParam<SRatioCase> {};

TEST_P(PlannerRatioText, Shown) {
    EXPECT_EQ(RatioText(GetParam().ratio), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlannerRatioText, testing::ValuesIn(kRatios),
                         [](const testing::TestParamInfo<SRatioCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
