// Optical filters in the tree variant store and in legacy registry records.
#include "filtergui/vo_litevariant.h"
#include "filtergui/vo_metaformats.h"
#include "filtergui/vo_variant.h"

#include <cmath>
#include <cwchar>

namespace {

// More points than any real filter has; a larger count means a damaged record.
constexpr unsigned kMaxPoints = 4096;

// Each spectrum has a level name in the tree store and a key in legacy records. Index 0 is
// excitation, 1 emission and 2 mirror, the same order that Spectrum() and the loaders' spectra
// arrays use.
struct SSpectrumKey {
    const wchar_t* level;
    const wchar_t* legacy;
};
constexpr SSpectrumKey kSpectra[] = {
    {L"OFExcitation", L"Excitation"}, {L"OFEmission", L"Emission"}, {L"OFMirror", L"Mirror"}};

// Any value other than 0 or 1 selects the mirror spectrum.
const CVoOpticalFilterSpectrum* Spectrum(const CVoOpticalFilter& f, int which) {
    return which == 0   ? f.GetExcitationSpectrum()
           : which == 1 ? f.GetEmissionSpectrum()
                        : f.GetMirrorSpectrum();
}

// Refuses a type above VO_OFSP_RANGE and a wavelength that is NaN or infinite.
bool ValidPoint(uint32_t type, double wavelength) {
    return type <= VO_OFSP_RANGE && std::isfinite(wavelength);
}

// Only placement and spectrum type are range-checked here.
bool ValidEnums(uint32_t placement, uint32_t spectrumType) {
    return placement <= VO_OFP_CAMERACHIP && spectrumType <= VO_OFST_EMPTY;
}

// Reads the point children of the reader's current level.
bool ReadPoints(CVoLiteVariantR& reader, CVoOpticalFilterSpectrum& spectrum) {
    // Reading stops at the first bad point, and false is returned. Points read before it stay in
    // the spectrum, but the loaders then discard the whole filter.
    bool ok = true;
    for (reader.FirstValue(); ok && reader.IsNextValue(); reader.NextValue()) {
        if (reader.CurrentLevelBegin() == 0) {
            const uint32_t type = reader.Get(L"eType", 0);
            const double wavelength = reader.GetDouble(L"dWavelength", 0.0);
            // The 4097th point fails, which marks the record as damaged.
            ok = ValidPoint(type, wavelength) && spectrum.GetCount() < kMaxPoints;
            if (ok)
                spectrum.AddPoint({static_cast<EVoOFSpectrumPointType>(type), wavelength});
        }
        reader.LevelEnd();
    }
    return ok;
}

// Points written as "wavelength/type ..." in a legacy record.
bool ParsePoints(const CVoStringW& text, CVoOpticalFilterSpectrum& spectrum) {
    // "500/1, 550/2" gives two points: wavelength 500 with type 1 and wavelength 550 with type 2.
    // Spaces, commas and semicolons all separate points. Empty text gives no points and returns
    // true.
    const wchar_t* p = text.c_str();
    while (*p) {
        while (*p == L' ' || *p == L',' || *p == L';')
            ++p;
        if (!*p)
            break;
        wchar_t* end = nullptr;
        const double wavelength = std::wcstod(p, &end);
        // The wavelength must be followed directly by '/', with no blank in between.
        if (end == p || *end != L'/')
            return false;
        p = end + 1;
        const long type = std::wcstol(p, &end, 10);
        // A negative type is refused before the cast, so it cannot wrap round into a large
        // unsigned value that might pass ValidPoint.
        if (end == p || type < 0 || !ValidPoint(static_cast<uint32_t>(type), wavelength) ||
            spectrum.GetCount() >= kMaxPoints)
            return false;
        spectrum.AddPoint({static_cast<EVoOFSpectrumPointType>(type), wavelength});
        p = end;
    }
    return true;
}

} // namespace

// Writes the fixed fields first. Each present spectrum then gets a level holding one unnamed child
// per point. An absent spectrum writes no level, and the loader reads it back as absent.
void CVoOpticalFilter::SaveToLiteVariant(CVoLiteVariantW& writer, const CVoOpticalFilter& filter) {
    writer.Set(filter.m_strName, L"sOFName");
    writer.Set(filter.m_strUserName, L"sOFUserName");
    writer.Set(static_cast<uint32_t>(filter.m_ePlacement), L"eOFPlacement");
    writer.Set(static_cast<uint32_t>(filter.m_eNature), L"eOFNature");
    writer.Set(static_cast<uint32_t>(filter.m_eSpectrumType), L"eOFSpectrumType");
    writer.Set(filter.m_uColor, L"uOFColor");
    for (int which = 0; which < 3; ++which) {
        const CVoOpticalFilterSpectrum* s = Spectrum(filter, which);
        if (!s)
            continue;
        writer.LevelBegin(kSpectra[which].level);
        for (unsigned i = 0; i < s->GetCount(); ++i) {
            SVoOFSpectrumPoint p;
            s->GetPoint(i, p);
            writer.LevelBegin(L"");
            writer.Set(static_cast<uint32_t>(p.m_eType), L"eType");
            writer.Set(p.m_dWavelength, L"dWavelength");
            writer.LevelEnd();
        }
        writer.LevelEnd();
    }
}

void CVoOpticalFilter::SaveUserNameToLiteVariant(CVoLiteVariantW& writer,
                                                 const CVoOpticalFilter& filter) {
    writer.Set(filter.m_strName, L"sOFName");
    writer.Set(filter.m_strUserName, L"sOFUserName");
}

// Fills a temporary filter and assigns it only when every part reads, so a failure leaves filter
// unchanged. An empty name or an out-of-range placement or spectrum type returns -1.
int CVoOpticalFilter::LoadFromLiteVariant(CVoOpticalFilter& filter, CVoLiteVariantR& reader) {
    CVoOpticalFilter loaded;
    reader.GetCVoStringW(loaded.m_strName, L"sOFName");
    reader.GetCVoStringW(loaded.m_strUserName, L"sOFUserName");
    const uint32_t placement = reader.Get(L"eOFPlacement", 0);
    const uint32_t spectrumType = reader.Get(L"eOFSpectrumType", 0);
    if (loaded.m_strName.IsEmpty() || !ValidEnums(placement, spectrumType))
        return -1;
    loaded.m_ePlacement = static_cast<EVoOpticalFilterPlacement>(placement);
    loaded.m_eNature = static_cast<EVoOpticalFilterNature>(reader.Get(L"eOFNature", 0));
    loaded.m_eSpectrumType = static_cast<EVoOpticalFilterSpctType>(spectrumType);
    loaded.m_uColor = reader.Get(L"uOFColor", 0);
    std::optional<CVoOpticalFilterSpectrum>* spectra[] = {&loaded.m_cExcitation,
                                                          &loaded.m_cEmission, &loaded.m_cMirror};
    bool ok = true;
    for (int which = 0; which < 3; ++which) {
        // LevelEnd is called whether or not LevelBegin entered the level. A spectrum is present
        // only when its level exists, and an empty level gives a present spectrum with no points.
        if (reader.LevelBegin(kSpectra[which].level) == 0) {
            spectra[which]->emplace();
            // ReadPoints comes before the && so that it runs even after an earlier spectrum
            // failed. Each level is still read through and closed in order.
            ok = ReadPoints(reader, **spectra[which]) && ok;
        }
        reader.LevelEnd();
    }
    if (!ok)
        return -1;
    filter = loaded;
    return 0;
}

// Only the two names are replaced; the rest of filter is kept. Nothing changes when the name is
// empty.
int CVoOpticalFilter::LoadUserNameFromLiteVariant(CVoOpticalFilter& filter,
                                                  CVoLiteVariantR& reader) {
    CVoStringW name, userName;
    reader.GetCVoStringW(name, L"sOFName");
    reader.GetCVoStringW(userName, L"sOFUserName");
    if (name.IsEmpty())
        return -1;
    filter.m_strName = name;
    filter.m_strUserName = userName;
    return 0;
}

// A legacy record must have the run type RVoOpticalFilter. Its defaults for a missing spectrum
// type and colour differ from those of the tree store.
int CVoOpticalFilter::LoadFromVariant(CVoOpticalFilter& filter, const CVoVariant& variant) {
    if (variant.GetRunType() != L"RVoOpticalFilter")
        return -1;
    CVoOpticalFilter loaded;
    loaded.m_strName = variant.GetString(CVoStringW(L"Name"), CVoStringW());
    loaded.m_strUserName = variant.GetString(CVoStringW(L"UserName"), CVoStringW());
    const uint32_t placement = variant.GetUInt(CVoStringW(L"Placement"), 0);
    const uint32_t spectrumType = variant.GetUInt(CVoStringW(L"SpectrumType"), VO_OFST_BANDPASS);
    if (loaded.m_strName.IsEmpty() || !ValidEnums(placement, spectrumType))
        return -1;
    loaded.m_ePlacement = static_cast<EVoOpticalFilterPlacement>(placement);
    loaded.m_eNature =
        static_cast<EVoOpticalFilterNature>(variant.GetUInt(CVoStringW(L"Nature"), 0));
    loaded.m_eSpectrumType = static_cast<EVoOpticalFilterSpctType>(spectrumType);
    loaded.m_uColor = variant.GetUInt(CVoStringW(L"Color"), 0xC0C0C0);
    std::optional<CVoOpticalFilterSpectrum>* spectra[] = {&loaded.m_cExcitation,
                                                          &loaded.m_cEmission, &loaded.m_cMirror};
    // In a legacy record every spectrum becomes present. A missing key reads as empty text, which
    // gives an empty spectrum, while a malformed one fails the whole load.
    for (int which = 0; which < 3; ++which) {
        spectra[which]->emplace();
        if (!ParsePoints(variant.GetString(CVoStringW(kSpectra[which].legacy), CVoStringW()),
                         **spectra[which]))
            return -1;
    }
    filter = loaded;
    return 0;
}
