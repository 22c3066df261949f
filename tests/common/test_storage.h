// A storage folder of its own for one test: FILTERGUI_STORAGE_DIR points into a fresh temporary
// folder while the object lives, and the folder is removed afterwards.
#pragma once

#include "filtergui/filtergui.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Copies are deleted because the destructor unsets the variable and removes the folder, so a copy
// going out of scope would take both away from the original while it is still in use.
class CTestStorage {
public:
    CTestStorage() {
        // The counter is shared by all objects in the process and the process id separates test
        // programs running at the same time: the third object made in process 4120 gets the folder
        // "4120-2".
        static std::atomic<int> counter{0};
        const auto base = std::filesystem::temp_directory_path() / "filtergui-tests";
        m_folder = base / (std::to_string(Pid()) + "-" + std::to_string(counter++));
        // Clears a folder of the same name left by an earlier run, since process ids repeat.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        SetVariable(m_folder.wstring());
    }
    ~CTestStorage() {
        // An empty value removes the variable on both platforms, so code running after the object
        // is gone finds no storage folder set.
        SetVariable(std::wstring());
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_folder, ignored);
    }
    CTestStorage(const CTestStorage&) = delete;
    CTestStorage& operator=(const CTestStorage&) = delete;

    std::filesystem::path Folder() const { return m_folder; }
    std::filesystem::path File(const char* suffix = "") const {
        return m_folder / (std::string("OpticalFilters.bin") + suffix);
    }
    bool Exists(const char* suffix = "") const { return std::filesystem::exists(File(suffix)); }
    std::string Bytes(const char* suffix = "") const {
        std::ifstream in(File(suffix), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& bytes, const char* suffix = "") const {
        // Truncation replaces the whole file, so shorter bytes leave no tail of the old content.
        std::ofstream out(File(suffix), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    static long Pid();
    static void SetVariable(const std::wstring& value);

    std::filesystem::path m_folder;
};

#ifdef _WIN32
#include <process.h>
#include <windows.h>
inline long CTestStorage::Pid() {
    return static_cast<long>(GetCurrentProcessId());
}
inline void CTestStorage::SetVariable(const std::wstring& value) {
    SetEnvironmentVariableW(L"FILTERGUI_STORAGE_DIR", value.empty() ? nullptr : value.c_str());
}
#else
#include <unistd.h>
inline long CTestStorage::Pid() {
    return static_cast<long>(getpid());
}
inline void CTestStorage::SetVariable(const std::wstring& value) {
    if (value.empty()) {
        unsetenv("FILTERGUI_STORAGE_DIR");
        return;
    }
    // The wide path is narrowed through std::filesystem::path, and the last argument 1 overwrites
    // any value already set.
    setenv("FILTERGUI_STORAGE_DIR", std::filesystem::path(value).string().c_str(), 1);
}
#endif
