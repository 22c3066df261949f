// The catalogue's inner parts shared by its sources.
#pragma once

#include "filtergui/vo_fluoprobe.h"

#include <functional>
#include <string_view>
#include <vector>

// The group of the user's probes.
inline constexpr const wchar_t* kCustomGroup = L"Custom";

// Parses one user file (rules in vo_fluoprobe.h). nameTaken says whether a name is in use
// outside this file; room is how many probes the file may add (at most kVoMaxProbesPerFile
// are taken whatever room says). True with probes filled, else false with line and reason.
bool ParseUserProbeFile(std::string_view bytes, const CVoStringW& fileName,
                        const std::function<bool(const CVoStringW&)>& nameTaken, size_t room,
                        std::vector<CVoFluorescentProbe>& probes, unsigned& line,
                        std::wstring& reason);

// Every user file of folder, in name order, up to kVoMaxUserProbes probes in all; refused files
// are reported to errors when given. builtInName says whether a built-in probe has the name.
std::vector<CVoFluorescentProbe>
ReadUserProbeFolder(const std::wstring& folder,
                    const std::function<bool(const CVoStringW&)>& builtInName,
                    std::vector<SVoProbeFileError>* errors);
