// Fuzz target of the user's probe files: any bytes must be read or refused without harm. What
// is read must be a set of usable probes; a refusal names a line of the file and leaves the
// caller's probes alone; line ends (LF or CR LF) and a byte order mark change nothing.
#include "filtergui/vo_fluoprobe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

const wchar_t* const kFileName = L"fuzz.csv";

struct SRead {
    int result = 0;
    unsigned line = 0;
    CVoStringW reason;
    std::vector<CVoFluorescentProbe> probes;
};

SRead Read(const std::string& bytes) {
    SRead r;
    CVoFluorescentProbe untouched;
    untouched.SetName(L"untouched");
    r.probes.push_back(untouched);
    r.result = CVoFluoProbeBase::ReadProbeFile(bytes, kFileName, r.probes, r.line, r.reason);
    return r;
}

std::string Narrow(const CVoStringW& text) {
    std::string out;
    for (const wchar_t* p = text.c_str(); *p; ++p)
        out += *p >= 0x20 && *p < 0x7F ? static_cast<char>(*p) : '?';
    return out;
}

// The built-in probes' names: a user's probe may not take one.
const std::set<CVoStringW>& BuiltInNames() {
    static const std::set<CVoStringW> names = [] {
        std::set<CVoStringW> found;
        const unsigned count = CVoFluoProbeBase::GetCount();
        for (unsigned i = 0; i < count; ++i) {
            CVoStringW name, source, group;
            if (CVoFluoProbeBase::GetProbeName(i, name, source, group) == 0)
                found.insert(name);
        }
        return found;
    }();
    return names;
}

// Empty when the curve is a usable measured spectrum, else what is wrong with it.
std::string CurveFault(const CVoOpticalFilterSpectrum& s) {
    const unsigned count = s.GetTabbedPointCount();
    std::vector<double> x(count), y(count);
    if (!s.HasTabbedCurve() || count < 2 || s.GetTabbedCurve(x.data(), y.data(), count) != count)
        return "a curve of fewer than two points";
    for (unsigned i = 0; i < count; ++i) {
        if (!std::isfinite(x[i]) || x[i] <= 0.0 || (i > 0 && x[i] <= x[i - 1]))
            return "a curve whose wavelengths do not rise from above 0";
        if (!std::isfinite(y[i]) || y[i] < 0.0)
            return "a curve with a value below 0 or not finite";
    }
    if (*std::max_element(y.begin(), y.end()) <= 0.0)
        return "a curve with no value above 0";
    return "";
}

// The properties of one read; empty when they hold, else the first that fails.
std::string ProbeReadViolation(const std::string& bytes, const SRead& r) {
    if (r.result != 0) {
        const unsigned lines = static_cast<unsigned>(std::count(bytes.begin(), bytes.end(), '\n'));
        if (r.result != -1 || r.reason.IsEmpty())
            return "a refusal without a reason";
        if (r.line > lines + 1)
            return "a refusal at line " + std::to_string(r.line) + " of a file of " +
                   std::to_string(lines + 1);
        if (r.probes.size() != 1 || r.probes[0].GetName() != L"untouched")
            return "a refusal that changed the caller's probes";
        return "";
    }
    if (r.probes.empty())
        return "a file read without a probe";
    std::set<CVoStringW> names;
    for (const CVoFluorescentProbe& p : r.probes) {
        const std::string name = "'" + Narrow(p.GetName()) + "'";
        if (p.GetName().IsEmpty())
            return "a probe without a name";
        if (!names.insert(p.GetName()).second || BuiltInNames().count(p.GetName()))
            return "a second probe named " + name;
        if (p.GetGroupName() != L"Custom" || p.GetSource() != kFileName)
            return "probe " + name + " outside the group Custom or without its file";
        const CVoOpticalFilterSpectrum* ex = p.GetExcitationSpectrum();
        const CVoOpticalFilterSpectrum* em = p.GetEmissionSpectrum();
        if (!ex && !em)
            return "probe " + name + " without a spectrum";
        if (!ex && p.IsAbsorption())
            return "probe " + name + " with an absorption spectrum that it lacks";
        for (const CVoOpticalFilterSpectrum* s : {ex, em}) {
            const std::string fault = s ? CurveFault(*s) : "";
            if (!fault.empty())
                return "probe " + name + " with " + fault;
        }
    }
    return "";
}

bool SameSpectrum(const CVoOpticalFilterSpectrum* a, const CVoOpticalFilterSpectrum* b) {
    return a && b ? *a == *b : a == b;
}

bool SameRead(const SRead& a, const SRead& b) {
    if (a.result != b.result || a.line != b.line || a.reason != b.reason ||
        a.probes.size() != b.probes.size())
        return false;
    for (size_t i = 0; i < a.probes.size(); ++i) {
        const CVoFluorescentProbe& p = a.probes[i];
        const CVoFluorescentProbe& q = b.probes[i];
        if (p.GetName() != q.GetName() || p.IsAbsorption() != q.IsAbsorption() ||
            !SameSpectrum(p.GetExcitationSpectrum(), q.GetExcitationSpectrum()) ||
            !SameSpectrum(p.GetEmissionSpectrum(), q.GetEmissionSpectrum()))
            return false;
    }
    return true;
}

void Fail(const std::string& what, const SRead& r) {
    std::fprintf(stderr, "probes: %s (result %d, line %u, reason '%s')\n", what.c_str(), r.result,
                 r.line, Narrow(r.reason).c_str());
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The catalogue's first use reads the user's folder: let it find none, whatever the
    // machine holds.
    static const bool s_bNoUserFolder =
        setenv("FILTERGUI_STORAGE_DIR", "/nonexistent/fuzz", 1) == 0;
    (void)s_bNoUserFolder;

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const SRead read = Read(bytes);
    const std::string violation = ProbeReadViolation(bytes, read);
    if (!violation.empty())
        Fail(violation, read);

    // The same text with CR LF line ends and behind a byte order mark reads the same.
    if (bytes.find('\r') == std::string::npos && bytes.rfind("\xEF\xBB\xBF", 0) != 0) {
        std::string other = "\xEF\xBB\xBF";
        for (char c : bytes)
            other += c == '\n' ? std::string("\r\n") : std::string(1, c);
        if (!SameRead(read, Read(other)))
            Fail("CR LF line ends or a byte order mark read otherwise", read);
    }
    return 0;
}
