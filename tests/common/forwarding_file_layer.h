// The operating system's file layer, passed through: a test overrides the operations it
// fails or watches and installs the object with VO_SetFileLayer.
#pragma once

#include "filtergui/vo_files.h"

#include <string>

class CForwardingFileLayer : public IVoFileLayer {
public:
    // Takes the layer in use at construction: build it while the system's layer is installed.
    CForwardingFileLayer() : m_os(VO_GetFileLayer()) {}

    EVoReadResult ReadAll(const std::wstring& path, std::string& bytes) override {
        return m_os.ReadAll(path, bytes);
    }
    bool Exists(const std::wstring& path) override { return m_os.Exists(path); }
    void* Create(const std::wstring& path) override { return m_os.Create(path); }
    bool Write(void* file, const void* data, size_t size) override {
        return m_os.Write(file, data, size);
    }
    bool Flush(void* file) override { return m_os.Flush(file); }
    bool Close(void* file) override { return m_os.Close(file); }
    bool Rename(const std::wstring& from, const std::wstring& to) override {
        return m_os.Rename(from, to);
    }
    bool Remove(const std::wstring& path) override { return m_os.Remove(path); }
    bool Link(const std::wstring& existing, const std::wstring& link) override {
        return m_os.Link(existing, link);
    }
    bool Stamp(const std::wstring& path, size_t headBytes, SVoFileStamp& stamp) override {
        return m_os.Stamp(path, headBytes, stamp);
    }
    void* Lock(const std::wstring& path, unsigned waitMs) override {
        return m_os.Lock(path, waitMs);
    }
    void Unlock(void* lock) override { m_os.Unlock(lock); }
    std::wstring LastError() override { return m_os.LastError(); }

protected:
    static bool EndsWith(const std::wstring& path, const wchar_t* suffix) {
        const std::wstring s(suffix);
        return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    }

    IVoFileLayer& m_os;
};
