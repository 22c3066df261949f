#include "filterdb_commands.h"

#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

int wmain(int argc, wchar_t** argv) {
    // Plain UTF-8 bytes with \n endings, whatever the console's code page.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(filterdb::ToUtf8(argv[i]));
    const int rc = filterdb::Run(args, std::cout, std::cerr);
    std::cout.flush();
    return rc;
}

#else

int main(int argc, char** argv) {
    return filterdb::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}

#endif
