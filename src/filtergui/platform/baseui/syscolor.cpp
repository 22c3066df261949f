/*
 * Gives system colours as 0x00BBGGRR values. On Windows they come from the system; elsewhere they
 * come from a fixed table, and only the colour, not the brush, is available there.
 */
#include "filtergui/vo_baseui.h"

#ifdef _WIN32
#include <windows.h>

uint32_t VO_GetSysColor(int index) {
    // An index outside 0..COLOR_MENUBAR gives 0, which looks the same as black.
    if (index < 0 || index > COLOR_MENUBAR)
        return 0;
    return static_cast<uint32_t>(GetSysColor(index));
}

HBRUSH VO_GetSysColorBrush(int index) {
    if (index < 0 || index > COLOR_MENUBAR)
        return nullptr;
    return GetSysColorBrush(index);
}

#else

namespace {
// Windows 10 defaults for COLOR_SCROLLBAR (0) .. COLOR_MENUBAR (30), 0x00BBGGRR.
constexpr uint32_t kDefaultColours[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0,
};
} // namespace

uint32_t VO_GetSysColor(int index) {
    // The table has 31 entries, so index 31 and above, or any negative index, gives 0.
    if (index < 0 || index >= static_cast<int>(sizeof kDefaultColours / sizeof kDefaultColours[0]))
        return 0;
    return kDefaultColours[index];
}

#endif
