/*
 * Prints a named filter's description panel: it finds the filter by its shown name, asks
 * DescribeFilter for the panel's word and rows, then lays the group labels beside their rows. A
 * label may sit on a row past the shown rows, so the line count grows to reach it, and such lines
 * print the label with two empty texts.
 */
#include "filterdb_describe.h"
#include "filterdb_commands.h"
#include "filterdb_transfer.h"

#include "dialogs/filterdialog/filter_description.h"
#include "filtergui/filtergui.h"

#include <algorithm>
#include <utility>

namespace filterdb {

int Describe(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2)
        throw SUsageError();
    const CVoStringW name(FromUtf8(args[1]).c_str());
    unsigned index = 0;
    if (g_sFilterDatabase.FindFilter(name, index, eNameShown) != 0)
        return eNotFound;
    const SFilterDescription d =
        DescribeFilter(std::as_const(g_sFilterDatabase)[index].m_cOpticalFilter, name);

    std::string labels[kDescriptionRows];
    unsigned lines = d.rows;
    const auto place = [&](bool shown, int row, const char* label) {
        if (!shown || row < 0 || row >= static_cast<int>(kDescriptionRows))
            return;
        std::string& at = labels[row];
        at += at.empty() ? label : std::string("/") + label;
        lines = std::max(lines, static_cast<unsigned>(row) + 1);
    };
    place(d.mirrorLabel, 0, "Mirror");
    place(d.excitationLabel, d.excitationRow, "Excitation");
    place(d.emissionLabel, d.emissionRow, "Emission");

    out << ToUtf8(d.word.c_str()) << '\n';
    for (unsigned r = 0; r < lines; ++r) {
        out << labels[r] << '\t';
        if (r < d.rows)
            out << ToUtf8(d.left[r].c_str()) << '\t' << ToUtf8(d.right[r].c_str());
        else
            out << '\t';
        out << '\n';
    }
    return eFound;
}

} // namespace filterdb
