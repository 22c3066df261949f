#include "filterdb_commands.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

int wmain(int argc, wchar_t** argv) {
    // Plain UTF-8 bytes with \n endings, whatever the console's code page.
    _setmode(_fileno(stdout), _O_BINARY);
    // The C runtime leaves a console's stdout unbuffered: one write per piece of a line.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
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
