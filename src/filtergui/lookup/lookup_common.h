// Shared by the lookup functions.
//
// Exported functions return status values; nothing may throw across the module boundary
// (an allocation failure while copying names is the only thing that can throw here).
#pragma once

template <class Result, class Body> Result Guarded(Result onFailure, Body body) noexcept {
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}

class CVoStringW;

// Index of the first record of g_sFilterDatabase whose shown name is name, or -1.
long long FirstByShownName(const CVoStringW& name);
