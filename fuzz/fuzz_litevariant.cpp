// Fuzz target of the tree variant store: any bytes must load or be refused without harm; what
// loads is walked through the whole reader API and must save to an encoding that loads back
// to the same encoding.
#include "filtergui/vo_litevariant.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Keys and level names that the seed files use.
const wchar_t* const kNames[] = {L"",       L"OpticalFilters", L"CustomFilter", L"Name",
                                 L"Type",   L"Wavelength",     L"Excitation",   L"a",
                                 L"\xFFFD", L"\U0001F52C"};

void Check(bool ok) {
    if (!ok)
        abort();
}

void ReadValues(const CVoLiteVariantR& r) {
    for (const wchar_t* key : kNames) {
        const bool has = r.HasValue(key);
        const uint32_t u = r.Get(key, 0xA5A5A5A5u);
        const int32_t i = r.GetInt(key, -7);
        const double d = r.GetDouble(key, 0.25);
        CVoStringW s;
        r.GetCVoStringW(s, key, L"\x01");
        wchar_t small[3] = {L'#', L'#', L'#'};
        r.GetStringIntoBuffer(small, 2, key, L"xyz");
        Check(small[2] == L'#' && (small[0] == L'\0' || small[1] == L'\0'));
        // A key without a value reads as every default.
        if (!has)
            Check(u == 0xA5A5A5A5u && i == -7 && d == 0.25 && s == L"\x01" && small[0] == L'x');
    }
}

// Everything below the current level; the reader must come back to where it was.
void Walk(CVoLiteVariantR& r, unsigned depth) {
    ReadValues(r);
    for (const wchar_t* name : kNames) {
        unsigned count = 12345;
        const int opened = r.LevelBegin(name, &count);
        Check(opened == 0 || count == 0);
        if (opened != 0) {
            Check(r.LevelBegin(L"") != 0);
            r.FirstValue();
            Check(!r.IsNextValue());
            r.LevelEnd();
        } else {
            unsigned seen = 0;
            for (r.FirstValue(); r.IsNextValue(); r.NextValue())
                ++seen;
            Check(seen == count);
        }
        r.LevelEnd();
    }
    if (depth > CVoLiteVariantR::kMaxDepth)
        abort();
    for (r.FirstValue(); r.IsNextValue(); r.NextValue()) {
        Check(r.CurrentLevelBegin() == 0);
        Walk(r, depth + 1);
        r.LevelEnd();
    }
    Check(r.CurrentLevelBegin() != 0);
    ReadValues(r);
    r.LevelEnd();
}

void LoadAndCheck(const uint8_t* data, size_t size) {
    CVoLiteVariantR r;
    if (r.LoadFromBytes(data, size) != 0) {
        Check(r.SaveToBytes().size() == 20);
        return;
    }
    Walk(r, 0);
    const std::string saved = r.SaveToBytes();
    CVoLiteVariantR again;
    Check(again.LoadFromBytes(saved.data(), saved.size()) == 0);
    Check(again.SaveToBytes() == saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadAndCheck(data, size);
    // Mutations almost never keep the checksum right; the same bytes behind a corrected
    // header reach the structural checks.
    if (size >= 20) {
        std::string fixed(reinterpret_cast<const char*>(data), size);
        const uint32_t length = static_cast<uint32_t>(size - 20);
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(data + 20), static_cast<uInt>(length)));
        for (int i = 0; i < 4; ++i) {
            fixed[12 + i] = static_cast<char>(length >> (8 * i));
            fixed[16 + i] = static_cast<char>(crc >> (8 * i));
        }
        LoadAndCheck(reinterpret_cast<const uint8_t*>(fixed.data()), fixed.size());
    }
    return 0;
}
