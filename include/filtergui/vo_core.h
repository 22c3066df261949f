// The core system library: wide string, wavelength colours, resampling of tabulated curves.
#pragma once

#include "filtergui/vo_export.h"
#include "filtergui/vo_math.h"
#include "filtergui/vo_string.h"

#include <cstdint>

// Display colour of monochromatic light, as 0x00BBGGRR (red in the low byte).
//
// The hue comes (within 400..650 nm, where the fit is trustworthy) from the CIE 1931 2° colour
// matching functions (the analytic fit of Wyman, Sloan and Shirley, 2013) converted to linear sRGB;
// colours outside the sRGB gamut are desaturated towards white just enough to fit, the brightest
// channel is scaled to 1 and the sRGB transfer curve is applied. Towards the limits of vision the
// colour dims as the eye's sensitivity falls: full brightness from 420 to 680 nm, falling linearly
// to 35 % at 380 nm and at 780 nm. Wavelengths outside 380..780 nm (ultraviolet, infrared) are
// shown as their nearest visible limit at that 35 %, never black, so that a UV band still has a
// visible colour. A non-finite wavelength gives mid grey (0x808080).
VO_CORE_API uint32_t VO_RGBFromWavelength(double wavelengthNm);
