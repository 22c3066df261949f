/*
 * Turns the status of a user-file save into a message text and caption. The text holds the file
 * and reason of a failed save, or the list of filters stored under new names, or nothing.
 */
#include "dialogs/common/save_report.h"

#include "dialogs/common/translate.h"

CVoStringW SaveReportText(const SUserFileSaveStatus& status) {
    CVoStringW text;
    if (status.m_eResult == eUserFileNotSaved) {
        text = CVoStringW::Formatted(Tr(L"The filters could not be saved in %s: %s"),
                                     status.m_strFile, status.m_strReason);
        text += L"\n\n";
        text += Tr(L"Your changes stay in effect until the application is closed.");
        return text;
    }
    // A saved file with no renames gives the empty text, and so does any result other than saved
    // or not saved.
    if (status.m_eResult != eUserFileSaved || status.m_aRenamed.empty())
        return text;
    text = Tr(L"Another program stored filters of the same names meanwhile. Those filters are "
              L"kept, and yours are stored under new names:");
    for (const auto& [wanted, stored] : status.m_aRenamed)
        text += CVoStringW::Formatted(L"\n%s -> %s", wanted, stored);
    return text;
}

const wchar_t* SaveReportCaption(const SUserFileSaveStatus& status) {
    return status.m_eResult == eUserFileNotSaved ? Tr(L"Error") : Tr(L"Warning");
}
