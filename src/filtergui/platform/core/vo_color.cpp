/*
 * Turns a wavelength into an sRGB colour. Sums of asymmetric Gaussian lobes give x, y and z, and
 * the standard XYZ-to-linear-sRGB matrix turns them into RGB. That RGB is lifted out of negatives,
 * scaled so its largest channel equals a brightness that fades at the spectrum's ends, then
 * gamma-encoded.
 */
#include "filtergui/vo_core.h"

#include <algorithm>
#include <cmath>

namespace {

double Lobe(double x, double mean, double sigmaLow, double sigmaHigh) {
    // The lobe falls off with sigmaLow below its mean and with sigmaHigh above it.
    const double t = (x - mean) / (x < mean ? sigmaLow : sigmaHigh);
    return std::exp(-0.5 * t * t);
}

double ToSrgbChannel(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

constexpr double kMinVisible = 380.0;
constexpr double kMaxVisible = 780.0;
constexpr double kEdgeBrightness = 0.35;

double Brightness(double nm) {
    // Dimming runs linearly from 0.35 at each limit up to 1 inside 420..680 nm. At 400 nm it is
    // 0.35 + 0.65 * 20 / 40 = 0.675, and at 730 nm it is 0.35 + 0.65 * 50 / 100 = 0.675.
    if (nm < 420.0)
        return kEdgeBrightness +
               (1.0 - kEdgeBrightness) * (nm - kMinVisible) / (420.0 - kMinVisible);
    if (nm > 680.0)
        return kEdgeBrightness +
               (1.0 - kEdgeBrightness) * (kMaxVisible - nm) / (kMaxVisible - 680.0);
    return 1.0;
}

} // namespace

uint32_t VO_RGBFromWavelength(double wavelengthNm) {
    if (!std::isfinite(wavelengthNm))
        return 0x808080;
    const double nm = std::clamp(wavelengthNm, kMinVisible, kMaxVisible);
    // The analytic fit loses its hue towards both ends of the spectrum (violet turns cyan,
    // deep red orange), so the hue is taken within 400..650 nm and the dimming carries the rest.
    const double hueNm = std::clamp(nm, 400.0, 650.0);
    const double x = 1.056 * Lobe(hueNm, 599.8, 37.9, 31.0) +
                     0.362 * Lobe(hueNm, 442.0, 16.0, 26.7) -
                     0.065 * Lobe(hueNm, 501.1, 20.4, 26.2);
    const double y =
        0.821 * Lobe(hueNm, 568.8, 46.9, 40.5) + 0.286 * Lobe(hueNm, 530.9, 16.3, 31.1);
    const double z =
        1.217 * Lobe(hueNm, 437.0, 11.8, 36.0) + 0.681 * Lobe(hueNm, 459.0, 26.0, 13.8);
    double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    double b = 0.0557 * x - 0.2040 * y + 1.0570 * z;
    const double lowest = std::min({r, g, b});
    // Out-of-gamut colours have a negative channel; adding the same amount to all three lifts it
    // to 0 and whitens the colour slightly.
    if (lowest < 0.0) {
        r -= lowest;
        g -= lowest;
        b -= lowest;
    }
    const double highest = std::max({r, g, b});
    if (highest <= 0.0)
        return 0x808080;
    // The brightest channel becomes Brightness(nm) exactly, so every colour is as bright as its
    // dimming allows.
    const double scale = Brightness(nm) / highest;
    const auto channel = [&](double v) {
        return static_cast<uint32_t>(std::lround(255.0 * ToSrgbChannel(v * scale)));
    };
    // Red goes in the low byte, giving 0x00BBGGRR, the same layout as VO_GetSysColor.
    return channel(r) | channel(g) << 8 | channel(b) << 16;
}
