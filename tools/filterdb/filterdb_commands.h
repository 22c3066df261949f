// The commands of filterdb over the exported API, free of console details so that they can be
// tested: each writes UTF-8 lines to out and returns the exit code.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace filterdb {

enum EExit { eFound = 0, eNotFound = 1, eUsage = 2 };

// argv without the program name, as UTF-8.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string ToUtf8(const wchar_t* text);
std::wstring FromUtf8(const std::string& text);

} // namespace filterdb
