// Language identifiers under which the dialog templates of a module are looked up.
#pragma once

#include "filtergui/vo_export.h"

// Module handles as Win32 declares them, without <windows.h> in this header.
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;

class VO_CORE_API CVoLocale {
public:
    // The language the module's user interface should speak: the decimal LANGID in the
    // environment variable FILTERGUI_LANGUAGE when it holds one, else the user's UI language
    // (1033 where there is no Windows). A module without templates in that language falls
    // back to GetSecondaryLangID at the lookup.
    static unsigned short GetModuleLangId(HMODULE module);
    // English (United States): every module has its templates in it.
    static unsigned short GetSecondaryLangID();
};
