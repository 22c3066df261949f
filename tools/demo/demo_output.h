// Lines for whoever started the demo, in UTF-8: results on stdout, diagnostics on stderr.
// A GUI program has no console of its own; it writes to the handles it inherited, or to the
// console of the process that started it.
#pragma once

#include <string>

void PrintOut(const std::wstring& line);
void PrintErr(const std::wstring& line);
