/*
 * Writes lines as UTF-8, with a newline added, to standard output or standard error. When the
 * process has no such handle, it attaches once to the parent's console and writes to its output
 * device instead. If that fails too, the line is dropped.
 */
#include "demo_output.h"

#include "filtergui/vo_utf.h"

#include <windows.h>

namespace {

HANDLE OutputHandle(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    if (handle && handle != INVALID_HANDLE_VALUE)
        return handle;
    // Both statics are set on the first call only, so attaching and opening happen at most once
    // for the whole process.
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    if (!attached)
        return nullptr;
    static const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, 0, nullptr);
    return console == INVALID_HANDLE_VALUE ? nullptr : console;
}

void WriteLine(DWORD which, const std::wstring& line) {
    const HANDLE handle = OutputHandle(which);
    if (!handle)
        return;
    const std::wstring text = line + L"\n";
    const std::string bytes = VO_Utf8FromWide(text);
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace

void PrintOut(const std::wstring& line) {
    WriteLine(STD_OUTPUT_HANDLE, line);
}

void PrintErr(const std::wstring& line) {
    WriteLine(STD_ERROR_HANDLE, line);
}
