#include "dialogs/filterdialog/filter_description.h"

#include "dialogs/common/translate.h"

#include <cwchar>

namespace {

// Words and names are compared as the dialogs hold them: in buffers of 256 characters.
constexpr size_t kCompareChars = 256;

bool SameText(const wchar_t* a, const wchar_t* b) {
    return std::wcsncmp(a, b, kCompareChars) == 0;
}

// Translated words are compared with translated words, so that the rules hold in every
// language.
bool IsWord(const CVoStringW& word, const wchar_t* english) {
    return SameText(word.c_str(), Tr(english));
}

CVoStringW ClassificationWord(EVoOpticalFilterSpctType type) {
    static const wchar_t* const kWords[] = {
        TR_NOOP(L"Bandpass"), TR_NOOP(L"NarrowBandpass"), TR_NOOP(L"Lowpass"),
        TR_NOOP(L"Highpass"), TR_NOOP(L"Barrier"),        TR_NOOP(L"Multiplepass"),
        TR_NOOP(L"Full"),     TR_NOOP(L"Empty")};
    const int index = static_cast<int>(type) - 1;
    if (index < 0 || index >= static_cast<int>(sizeof kWords / sizeof kWords[0]))
        return Tr(L"???");
    return Tr(kWords[index]);
}

// An open upper edge or width: the format filled with the infinity sign.
CVoStringW OpenEnd(const wchar_t* format) {
    const CVoStringW infinity = CVoStringW::Formatted(L"%s", L"\u221E");
    return CVoStringW::Formatted(Tr(format), infinity);
}

CVoStringW Number(const wchar_t* format, double value) {
    return CVoStringW::Formatted(Tr(format), value);
}

// Describes a moved group (excitation or emission): its label goes to the row where its
// description starts, and stays hidden without points or without a row left.
void DescribeGroup(const CVoOpticalFilterSpectrum* spectrum, unsigned& cursor,
                   SFilterDescription& out, bool& label, int& row) {
    if (!spectrum || spectrum->GetCount() == 0 || cursor >= kDescriptionRows)
        return;
    label = true;
    row = static_cast<int>(cursor);
    DescribeSpectrumPoints(spectrum->GetCount(), *spectrum, cursor, out.word, out);
}

} // namespace

int DescribeSpectrumPoints(unsigned count, const CVoOpticalFilterSpectrum& spectrum,
                           unsigned& cursor, const CVoStringW& word, SFilterDescription& out) {
    const unsigned n = count < spectrum.GetCount() ? count : spectrum.GetCount();
    for (unsigned i = 0; i < n && cursor < kDescriptionRows; ++i) {
        SVoOFSpectrumPoint point;
        spectrum.GetPoint(i, point);
        const bool open = point.m_dWavelength == VO_OF_OPEN_END;
        CVoStringW& left = out.left[cursor];
        CVoStringW& right = out.right[cursor];
        switch (point.m_eType) {
        case VO_OFSP_INVALID:
            left = Tr(L"Invalid");
            break;
        case VO_OFSP_ANYPOINT:
            left = Tr(L"Any Point");
            break;
        case VO_OFSP_FROM:
            left =
                open ? CVoStringW(Tr(L"From 0  nm")) : Number(L"From %0.lf", point.m_dWavelength);
            // A lone lower edge passes everything above it.
            if (IsWord(word, L"Highpass") || IsWord(word, L"Barrier") ||
                (IsWord(word, L"Bandpass") && n == 1) ||
                (IsWord(word, L"Multiplepass") && i + 1 == n)) {
                right = OpenEnd(L"To %s  nm");
                ++cursor;
            }
            break;
        case VO_OFSP_TO:
            // A lone upper edge passes everything below it.
            if (IsWord(word, L"Lowpass") || IsWord(word, L"Barrier") ||
                (IsWord(word, L"Multiplepass") && i == 0))
                left = Tr(L"From 0  nm");
            right = open ? OpenEnd(L"To %s  nm") : Number(L"To %0.lf  nm", point.m_dWavelength);
            ++cursor;
            break;
        case VO_OFSP_PEAK: {
            left = Number(L"Peak %0.lf  nm", point.m_dWavelength);
            SVoOFSpectrumPoint next;
            const bool closes = i + 1 >= n || !spectrum.GetPoint(i + 1, next) ||
                                next.m_eType == VO_OFSP_INVALID || next.m_eType == VO_OFSP_PEAK;
            if (closes) {
                right = CVoStringW();
                ++cursor;
            }
            break;
        }
        case VO_OFSP_RANGE:
            right =
                open ? OpenEnd(L"Range %s  nm") : Number(L"Range %0.lf  nm", point.m_dWavelength);
            ++cursor;
            break;
        default:
            break;
        }
    }
    return 0;
}

bool IsRenamable(EVoOpticalFilterSpctType type) {
    return type != VO_OFST_FULL && type != VO_OFST_EMPTY;
}

SFilterDescription DescribeFilter(const CVoOpticalFilter& filter, const CVoStringW& shownName) {
    SFilterDescription out;
    const EVoOpticalFilterSpctType type = filter.GetSpectrumType();
    out.nameEditEnabled = IsRenamable(type);
    out.word = ClassificationWord(type);

    // The illumination-only and blocking entries have no band points of their own: row 0 says
    // what they pass.
    const wchar_t* name = shownName.c_str();
    unsigned cursor = 0;
    const bool passesAll =
        (type == VO_OFST_BANDPASS &&
         (SameText(name, L"BF") || SameText(name, L"DF") || SameText(name, L"DIC"))) ||
        (type == VO_OFST_FULL && SameText(name, L"ANALY")) || type == VO_OFST_EMPTY;
    if (passesAll) {
        out.left[0] = Tr(L"From 0");
        out.right[0] = OpenEnd(L"To %s  nm");
        cursor = 1;
    } else if (type == VO_OFST_FULL && SameText(name, L"Full")) {
        out.left[0] = Tr(L"Blocked");
        cursor = 1;
    }

    // The mirror label stays beside row 0; at most one row lies before the mirror's, so it
    // always has room.
    const CVoOpticalFilterSpectrum* mirror = filter.GetMirrorSpectrum();
    if (mirror && mirror->GetCount() > 0) {
        out.mirrorLabel = true;
        DescribeSpectrumPoints(mirror->GetCount(), *mirror, cursor, out.word, out);
    }
    DescribeGroup(filter.GetExcitationSpectrum(), cursor, out, out.excitationLabel,
                  out.excitationRow);
    DescribeGroup(filter.GetEmissionSpectrum(), cursor, out, out.emissionLabel, out.emissionRow);
    out.rows = cursor;
    return out;
}
