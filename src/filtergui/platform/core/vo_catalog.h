// A compiled GNU gettext catalogue (.mo) held in memory, and the texts' contexts.
#pragma once

#include "filtergui/vo_export.h"

#include <cstddef>
#include <string>
#include <unordered_map>

// The translations of one language. Keys are "context\x04text" in UTF-8, as msgfmt writes
// texts that carry a msgctxt; a plural entry yields its first form.
class VO_CORE_API CVoMessageCatalog {
public:
    // Parses a .mo image; false (and an empty catalogue) when it is not a whole, consistent
    // one. Every offset and length is checked against the image before it is read.
    bool Load(const void* data, size_t size);
    // The translation, or null when the catalogue has none (or an empty one) for the key. The
    // pointer stays valid as long as the catalogue lives.
    const wchar_t* Find(const std::string& context, const std::string& text) const;
    size_t GetCount() const { return m_map.size(); }

private:
    std::unordered_map<std::string, std::wstring> m_map;
};

// The context under which a source file's texts are catalogued: the file's path from the
// project's root ("src/filtergui/...", "tools/..."), with '/' separators, whatever folder the
// project was built in.
VO_CORE_API std::string VO_TranslationContext(const char* sourceFile);
