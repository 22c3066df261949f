// microscope-demo: a small host application around the filter module. It simulates a
// microscope with three filter changers and a laser unit and opens the module's changer
// dialog for them.
//
//   microscope-demo.exe              the main window, for a user
//   microscope-demo.exe --tour DIR   the scripted tour: screenshots into DIR, paths on stdout
#include "demo_output.h"
#include "main_window.h"
#include "microscope.h"
#include "tour.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>

namespace {

struct SArguments {
    std::optional<std::wstring> m_strTourFolder;
};

bool ParseArguments(SArguments& arguments) {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv)
        return false;
    bool ok = true;
    for (int i = 1; i < count && ok; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"--tour" && i + 1 < count && argv[i + 1][0] != L'\0')
            arguments.m_strTourFolder = argv[++i];
        else
            ok = false;
    }
    LocalFree(argv);
    return ok;
}

int Run(HINSTANCE instance, int show) {
    SArguments arguments;
    if (!ParseArguments(arguments)) {
        PrintErr(L"usage: microscope-demo.exe [--tour FOLDER]");
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    CDemoMicroscope microscope;
    CMainWindow window(microscope);
    if (!window.Create(instance, arguments.m_strTourFolder ? SW_SHOWNORMAL : show)) {
        PrintErr(L"microscope-demo: cannot create the main window");
        return 1;
    }
    std::unique_ptr<CDemoTour> tour;
    if (arguments.m_strTourFolder) {
        tour = std::make_unique<CDemoTour>(window, microscope, *arguments.m_strTourFolder);
        if (!tour->Start())
            return 1;
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window.GetHandle(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return tour ? tour->GetExitCode() : static_cast<int>(message.wParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    try {
        return Run(instance, show);
    } catch (...) {
        PrintErr(L"microscope-demo: unexpected error");
        return 1;
    }
}
