// Filter objects and facts about them for callers inside and outside the module, and the
// creation of user filters.
#include "filtergui/filter_dialog.h"

#include "database/filter_rules.h"
#include "lookup_common.h"

#include <cmath>

namespace {

// Chroma series codes, in the order the browser groups them. Built at module load.
const CVoStringW s_aChromaSeries[] = {
    L"11000", L"31000", L"32000", L"33000", L"35000", L"41000", L"42000", L"43000", L"49000",
    L"51000", L"52000", L"59000", L"61000", L"62000", L"69000", L"71000", L"72000", L"73000",
    L"74000", L"79000", L"81000", L"82000", L"83000", L"84000", L"86000", L"88000", L"89000",
    L"MF100", L"SP100", L"Z400",  L"Z500",  L"Z600",  L"23000",
};

// Resetting first clears whatever the record held, so afterwards only the user type and the given
// filter are set.
void ResetAsUserFilter(CFilterItem& item, const CVoOpticalFilter& filter) {
    ResetFilterItem(item);
    item.m_eFilterType = eFilterTypeUser;
    item.m_cOpticalFilter = filter;
}

// Counts spectrum points (GetCount), the points GetColorsFromFilter walks, not tabbed points.
bool HasPoints(const CVoOpticalFilterSpectrum* s) {
    return s && s->GetCount() > 0;
}

// The spectrum whose bands give a filter's display colours.
const CVoOpticalFilterSpectrum* ColourSpectrum(const CVoOpticalFilter& f) {
    // Excitation and emission filters use their own spectrum; any other placement uses the
    // emission spectrum when it has points, and the mirror spectrum otherwise.
    switch (f.GetPlacement()) {
    case VO_OFP_EXCITATION:
        return f.GetExcitationSpectrum();
    case VO_OFP_EMISSION:
        return f.GetEmissionSpectrum();
    default:
        return HasPoints(f.GetEmissionSpectrum()) ? f.GetEmissionSpectrum() : f.GetMirrorSpectrum();
    }
}

} // namespace

uint32_t CVoFilterDialog::GetFilterInfo(const CVoStringW& name, CVoOpticalFilter* filter) {
    return GetFilterInfoEx(name, filter, nullptr);
}

uint32_t CVoFilterDialog::GetFilterInfoEx(const CVoStringW& name, CVoOpticalFilter* filter,
                                          EFilterType* type) {
    return Guarded(0u, [&]() -> uint32_t {
        // The type is set to the default before the lookup, so it is defined even when no record
        // matches.
        if (type)
            *type = eFilterTypeDefault;
        EnsureDatabaseLoaded();
        // An empty name is never looked up; like an unknown name, it clears the filter and gives
        // 0.
        const long long index = name.IsEmpty() ? -1 : FirstByShownName(name);
        if (index < 0) {
            if (filter)
                *filter = CVoOpticalFilter();
            return 0;
        }
        // When several records share the shown name, the first one is used.
        const CFilterItem& item = g_sFilterDatabase[static_cast<unsigned>(index)];
        if (filter)
            *filter = item.m_cOpticalFilter;
        if (type)
            *type = item.m_eFilterType;
        return 1;
    });
}

bool CVoFilterDialog::FindFilterInDatabase(CVoStringW name) {
    return Guarded(false, [&] { return FirstByShownName(name) >= 0; });
}

uint32_t CVoFilterDialog::GetEmptyPositionName(CVoStringW& name) {
    return Guarded(1u, [&]() -> uint32_t {
        EnsureDatabaseLoaded();
        name = L"Empty";
        return 1;
    });
}

uint32_t CVoFilterDialog::GetColorsFromFilter(const CVoOpticalFilter* filter, uint32_t* colours,
                                              int32_t& count) {
    // count holds the capacity of colours on entry and the number written on return; with no room
    // or no filter, 0 comes back and count is unchanged.
    if (!filter || !colours || count <= 0)
        return 0;
    const int32_t capacity = count;
    count = 0;
    const CVoOpticalFilterSpectrum* spectrum = ColourSpectrum(*filter);
    if (!spectrum) {
        // No spectrum object at all: full is black, empty is white, anything else shows the
        // filter's own colour so that the caller never reads a colour nobody wrote.
        count = 1;
        switch (filter->GetSpectrumType()) {
        case VO_OFST_FULL:
            colours[0] = 0x000000;
            break;
        case VO_OFST_EMPTY:
            colours[0] = 0xFFFFFF;
            break;
        default:
            colours[0] = filter->GetColor();
            break;
        }
        return 1;
    }
    // add writes at count and then advances it. Each pass adds at most one colour, and the checks
    // at the top of each pass and before the trailing add keep count within capacity.
    const auto add = [&](double nm) { colours[count++] = VO_RGBFromWavelength(nm); };
    bool open = false;
    double start = 0.0;
    for (unsigned i = 0; i < spectrum->GetCount(); ++i) {
        if (count >= capacity)
            return 1;
        SVoOFSpectrumPoint p;
        spectrum->GetPoint(i, p);
        // Open-ended points carry no wavelength and are skipped, so they neither open nor close a
        // band.
        if (p.m_dWavelength == VO_OF_OPEN_END)
            continue;
        if (open) {
            if (p.m_eType == VO_OFSP_TO) {
                // A band from FROM to TO gives the colour of its middle: FROM 450 and TO 490 give
                // 470 nm. Points other than TO inside an open band are ignored.
                add(std::fabs((start + p.m_dWavelength) * 0.5));
                open = false;
            }
            continue;
        }
        switch (p.m_eType) {
        case VO_OFSP_ANYPOINT:
        case VO_OFSP_TO:
        case VO_OFSP_PEAK:
            add(p.m_dWavelength);
            break;
        case VO_OFSP_FROM:
            open = true;
            start = p.m_dWavelength;
            break;
        default:
            break;
        }
    }
    // A band still open at the end contributes its start wavelength.
    if (open && count < capacity)
        add(start);
    // When no point gave a colour, a nonzero filter colour is used instead; with colour 0, count
    // stays 0.
    if (count == 0 && filter->GetColor() != 0) {
        count = 1;
        colours[0] = filter->GetColor();
    }
    return 1;
}

bool CVoFilterDialog::GetChromaType(CVoStringW* series, CVoStringW prefix) {
    return Guarded(false, [&] {
        for (const CVoStringW& entry : s_aChromaSeries) {
            // Find returning 0 means the series code begins with prefix; the first such code in
            // table order is returned.
            if (entry.Find(prefix.c_str()) == 0) {
                if (series)
                    *series = entry;
                return true;
            }
        }
        return false;
    });
}

uint32_t CVoFilterDialog::CreateFilter(
    CVoOpticalFilter* filter, const wchar_t* name, EVoOpticalFilterPlacement placement,
    EVoOpticalFilterNature nature, EVoOpticalFilterSpctType spectrumType,
    const CVoOpticalFilterSpectrum* excitation, const CVoOpticalFilterSpectrum* emission,
    const CVoOpticalFilterSpectrum* mirror, const uint32_t* colour) {
    if (!filter)
        return 0;
    return Guarded(0u, [&]() -> uint32_t {
        // Missing spectra become default spectra, so the constructor always receives three
        // objects.
        const CVoOpticalFilterSpectrum ex = excitation ? *excitation : CVoOpticalFilterSpectrum();
        const CVoOpticalFilterSpectrum em = emission ? *emission : CVoOpticalFilterSpectrum();
        const CVoOpticalFilterSpectrum mi = mirror ? *mirror : CVoOpticalFilterSpectrum();
        // Without a colour argument, rgb starts as light grey and is passed to the emission
        // spectrum's GetRGBColor to set.
        uint32_t rgb = 0xC0C0C0;
        if (colour)
            rgb = *colour;
        else
            em.GetRGBColor(rgb);
        *filter =
            CVoOpticalFilter(CVoStringW(name), placement, nature, spectrumType, rgb, &ex, &em, &mi);
        return 1;
    });
}

uint32_t CVoFilterDialog::AddNewFilter(CVoOpticalFilter* filter, bool overwrite) {
    if (!filter)
        return kDbNotStored;
    return Guarded(0u, [&]() -> uint32_t {
        const CVoStringW name = filter->GetName();
        CVoFilterDatabase& db = g_sFilterDatabase;
        // An existing name is never added a second time. With overwrite, only a user record of
        // that name can be replaced, and only when CheckUserFilter accepts the filter for that
        // record's index.
        if (GetFilterInfo(name, nullptr)) {
            if (!overwrite)
                return 0;
            for (unsigned i = 0; i < db.GetCount(); ++i) {
                CFilterItem& item = db[i];
                if (item.m_eFilterType == eFilterTypeUser &&
                    item.m_cOpticalFilter.GetName() == name) {
                    if (CheckUserFilter(db, *filter, i) == eUserFilterAcceptable)
                        ResetAsUserFilter(item, *filter);
                    return 0;
                }
            }
            return 0; // only catalogue records carry the name: they are never replaced
        }
        // Refused: names or wavelengths no filter may have, or a base name that would make the
        // next load drop the filter.
        if (CheckUserFilter(db, *filter) != eUserFilterAcceptable ||
            db.CheckSize(db.GetCount() + 1) != 0)
            return 0;
        // The new record goes at the index equal to the old count, once CheckSize has confirmed
        // room for one more.
        ResetAsUserFilter(db[db.GetCount()], *filter);
        return 0;
    });
}
