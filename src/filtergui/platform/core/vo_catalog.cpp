/*
 * Reads a compiled .mo image into a map from "context\x04text" keys to wide translations, and
 * derives a source file's context from its path. Load checks the magic word, which also sets the
 * byte order for every later read. It then reads the entry count and the two string tables through
 * CImage, whose reads are bounds-checked. Find rebuilds the same key shape that Load stores.
 */
#include "vo_catalog.h"

#include "filtergui/vo_utf.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t kMagic = 0x950412de;
// Swap(kMagic): an image written with the other byte order.
constexpr uint32_t kMagicSwapped = 0xde120495;
constexpr char kContextSeparator = '\x04';

uint32_t Swap(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

class CImage {
public:
    CImage(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    // The bounds are tested as m_size - offset rather than offset + 4, so a huge offset cannot
    // wrap round and pass.
    bool Word(size_t offset, uint32_t& value) const {
        if (offset > m_size || m_size - offset < 4)
            return false;
        std::memcpy(&value, m_data + offset, 4);
        if (m_swapped)
            value = Swap(value);
        return true;
    }
    // The string of a table entry: length and offset, the text followed by its NUL.
    bool String(size_t table, uint32_t index, std::string& out) const {
        uint32_t length = 0, offset = 0;
        // Done in 64 bits so that a large index cannot wrap the entry's position back into the
        // image.
        const uint64_t entry = static_cast<uint64_t>(table) + 8ull * index;
        if (entry > m_size || !Word(static_cast<size_t>(entry), length) ||
            !Word(static_cast<size_t>(entry) + 4, offset))
            return false;
        // Demands that offset + length be below m_size, so the terminating NUL is inside the
        // image. For example, with size 100 and offset 90, length 9 passes (its NUL is byte 99)
        // and length 10 fails.
        if (offset > m_size || m_size - offset <= length || m_data[offset + length] != '\0')
            return false;
        out.assign(reinterpret_cast<const char*>(m_data) + offset, length);
        return true;
    }
    void SetSwapped(bool swapped) { m_swapped = swapped; }

private:
    const unsigned char* m_data;
    size_t m_size;
    bool m_swapped = false;
};


} // namespace

bool CVoMessageCatalog::Load(const void* data, size_t size) {
    m_map.clear();
    if (!data)
        return false;
    CImage image(static_cast<const unsigned char*>(data), size);
    uint32_t magic = 0, count = 0, originals = 0, translations = 0;
    if (!image.Word(0, magic) || (magic != kMagic && magic != kMagicSwapped))
        return false;
    image.SetSwapped(magic == kMagicSwapped);
    // Offset 4 is not read; 8, 12 and 16 hold the count and the offsets of the original and
    // translated tables.
    if (!image.Word(8, count) || !image.Word(12, originals) || !image.Word(16, translations))
        return false;
    // Each entry takes 16 bytes of tables at least: a count beyond that is damage.
    if (count > size / 16)
        return false;
    std::string key, value;
    std::wstring wide;
    for (uint32_t i = 0; i < count; ++i) {
        if (!image.String(originals, i, key) || !image.String(translations, i, value)) {
            m_map.clear();
            return false;
        }
        if (key.empty())
            continue; // the header entry
        // Plural entries: the text is "singular\0plural", the translation its forms.
        key.resize(std::strlen(key.c_str()));
        // Cutting at the first NUL keeps only the singular as the key and only the first form as
        // the translation.
        value.resize(std::strlen(value.c_str()));
        // Untranslated or non-UTF-8 entries are left out, so Find returns null for them rather
        // than an empty text.
        if (value.empty() || !VO_IsUtf8(value))
            continue;
        wide = VO_WideFromUtf8(value);
        // emplace keeps the first translation when a key appears twice.
        m_map.emplace(key, wide);
    }
    return true;
}

const wchar_t* CVoMessageCatalog::Find(const std::string& context, const std::string& text) const {
    std::string key;
    key.reserve(context.size() + 1 + text.size());
    // An empty context adds no separator, so the key is the bare text; "main.cpp" and "Open" give
    // "main.cpp\x04Open".
    if (!context.empty()) {
        key = context;
        key += kContextSeparator;
    }
    key += text;
    const auto it = m_map.find(key);
    return it == m_map.end() ? nullptr : it->second.c_str();
}

std::string VO_TranslationContext(const char* sourceFile) {
    std::string path = sourceFile ? sourceFile : "";
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // The last "src/filtergui/" or "tools/" folder begins the project's own part of the path.
    static constexpr const char* kRoots[] = {"src/filtergui/", "tools/", "tests/"};
    size_t best = std::string::npos;
    for (const char* root : kRoots) {
        // Searches backwards from the end, so the first match that starts a path component is that
        // root's last one.
        for (size_t at = path.rfind(root); at != std::string::npos;
             at = at == 0 ? std::string::npos : path.rfind(root, at - 1)) {
            // A match must begin the path or follow '/'; "mysrc/filtergui/" does not count.
            if (at == 0 || path[at - 1] == '/') {
                if (best == std::string::npos || at > best)
                    best = at;
                break;
            }
        }
    }
    return best == std::string::npos ? path : path.substr(best);
}
