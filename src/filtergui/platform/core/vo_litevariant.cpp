#include "filtergui/vo_litevariant.h"

#include "filtergui/vo_files.h"
#include "filtergui/vo_utf.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <utility>

// One level of the tree. The entries keep the order in which they were written or read, so
// that saving a loaded tree gives the same bytes; the name of a level is the key of its entry.
struct SVoLiteNode {
    struct SEntry {
        char m_cTag = 0;
        std::wstring m_key;
        uint64_t m_uBits = 0; // 'U' and 'I' in the low 32 bits, 'D' as its bit pattern
        std::wstring m_text;  // 'S'
        std::unique_ptr<SVoLiteNode> m_pLevel; // 'L'
    };
    std::vector<SEntry> m_entries;
};

struct CVoLiteVariantR::SFrame {
    const SVoLiteNode* m_pNode = nullptr; // null inside a level that failed to open
    size_t m_iPos = 0;                    // entry index of the child level at hand
};

namespace {

constexpr char kSignature[8] = {'V', 'o', 'L', 'i', 't', 'e', 'V', 0x1A};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 20;

using SEntry = SVoLiteNode::SEntry;

const wchar_t* OrEmpty(const wchar_t* text) {
    return text ? text : L"";
}

bool IsLevel(const SEntry& e) {
    return e.m_cTag == 'L';
}

size_t NextLevel(const SVoLiteNode& node, size_t from) {
    while (from < node.m_entries.size() && !IsLevel(node.m_entries[from]))
        ++from;
    return from;
}

unsigned LevelCount(const SVoLiteNode& node) {
    unsigned n = 0;
    for (const SEntry& e : node.m_entries)
        n += IsLevel(e) ? 1 : 0;
    return n;
}

// The first value (not level) of that key; a later duplicate never counts.
const SEntry* FindValue(const SVoLiteNode* node, const wchar_t* key) {
    if (!node || !key)
        return nullptr;
    for (const SEntry& e : node->m_entries)
        if (!IsLevel(e) && e.m_key == key)
            return &e;
    return nullptr;
}

const SEntry* FindValue(const SVoLiteNode* node, const wchar_t* key, char tag) {
    const SEntry* e = FindValue(node, key);
    return e && e->m_cTag == tag ? e : nullptr;
}

// --- Decoding ---

// A window on the bytes that refuses to read past its end.
class CCursor {
public:
    CCursor(const uint8_t* data, size_t size) : m_p(data), m_left(size) {}

    size_t Left() const { return m_left; }

    bool Bytes(void* out, size_t n) {
        if (n > m_left)
            return false;
        if (n > 0)
            std::memcpy(out, m_p, n);
        Skip(n);
        return true;
    }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool U16(uint16_t& v) {
        uint8_t b[2];
        if (!Bytes(b, 2))
            return false;
        v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        if (!Bytes(b, 4))
            return false;
        v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
            (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool U64(uint64_t& v) {
        uint32_t lo = 0, hi = 0;
        if (!U32(lo) || !U32(hi))
            return false;
        v = lo | (static_cast<uint64_t>(hi) << 32);
        return true;
    }
    bool String(std::wstring& out) {
        uint32_t n = 0;
        if (!U32(n) || n > m_left / 2)
            return false;
        std::u16string units(n, u'\0');
        for (uint32_t i = 0; i < n; ++i)
            units[i] = static_cast<char16_t>(m_p[2 * i] | (m_p[2 * i + 1] << 8));
        Skip(2 * static_cast<size_t>(n));
        out = VO_WideFromUtf16(units);
        return true;
    }
    // The next n bytes as a window of their own; this cursor moves past them.
    bool Sub(size_t n, CCursor& sub) {
        if (n > m_left)
            return false;
        sub = CCursor(m_p, n);
        Skip(n);
        return true;
    }

private:
    void Skip(size_t n) {
        m_p += n;
        m_left -= n;
    }

    const uint8_t* m_p;
    size_t m_left;
};

bool ReadEntries(CCursor& in, SVoLiteNode& node, unsigned depth, uint64_t count);

// One entry into node; an unknown tag is skipped.
bool ReadEntry(CCursor& in, SVoLiteNode& node, unsigned depth) {
    SEntry e;
    uint8_t tag = 0;
    uint32_t length = 0;
    CCursor body(nullptr, 0);
    if (!in.U8(tag) || !in.String(e.m_key) || !in.U32(length) || !in.Sub(length, body))
        return false;
    e.m_cTag = static_cast<char>(tag);
    switch (tag) {
    case 'L': {
        uint32_t count = 0;
        if (depth >= CVoLiteVariantR::kMaxDepth || !body.U32(count))
            return false;
        e.m_pLevel = std::make_unique<SVoLiteNode>();
        if (!ReadEntries(body, *e.m_pLevel, depth + 1, count))
            return false;
        break;
    }
    case 'U':
    case 'I': {
        uint32_t v = 0;
        if (!body.U32(v))
            return false;
        e.m_uBits = v;
        break;
    }
    case 'D':
        if (!body.U64(e.m_uBits))
            return false;
        break;
    case 'S':
        if (!body.String(e.m_text))
            return false;
        break;
    default:
        return true;
    }
    // What the tag needs must fill its body exactly, a level's entries included.
    if (body.Left() != 0)
        return false;
    node.m_entries.push_back(std::move(e));
    return true;
}

// count entries (the caller checks that they fill their level's body); for the root, as many
// as in holds.
bool ReadEntries(CCursor& in, SVoLiteNode& node, unsigned depth, uint64_t count) {
    constexpr uint64_t kUntilEnd = std::numeric_limits<uint64_t>::max();
    for (uint64_t i = 0; count == kUntilEnd ? in.Left() > 0 : i < count; ++i)
        if (!ReadEntry(in, node, depth))
            return false;
    return true;
}

std::unique_ptr<SVoLiteNode> Decode(const void* data, size_t size) {
    CCursor in(static_cast<const uint8_t*>(data), size);
    char signature[sizeof kSignature];
    uint16_t version = 0, flags = 0;
    uint32_t length = 0, crc = 0;
    if (!data || !in.Bytes(signature, sizeof signature) ||
        std::memcmp(signature, kSignature, sizeof signature) != 0 || !in.U16(version) ||
        version != kVersion || !in.U16(flags) || flags != 0 || !in.U32(length) || !in.U32(crc) ||
        length != in.Left())
        return nullptr;
    const uint8_t* payload = static_cast<const uint8_t*>(data) + kHeaderSize;
    if (crc32(0L, payload, length) != crc)
        return nullptr;
    auto root = std::make_unique<SVoLiteNode>();
    if (!ReadEntries(in, *root, 0, std::numeric_limits<uint64_t>::max()))
        return nullptr;
    return root;
}

bool Decodes(const std::string& bytes) {
    return Decode(bytes.data(), bytes.size()) != nullptr;
}

// --- Encoding ---

class CEncoder {
public:
    void U8(uint8_t v) { m_out += static_cast<char>(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void String(const std::wstring& text) {
        const std::u16string units = VO_Utf16FromWide(text);
        U32(Checked(units.size()));
        for (char16_t u : units)
            U16(u);
    }
    void Entries(const SVoLiteNode& node) {
        for (const SEntry& e : node.m_entries) {
            U8(static_cast<uint8_t>(e.m_cTag));
            String(e.m_key);
            const size_t lengthAt = m_out.size();
            U32(0);
            switch (e.m_cTag) {
            case 'L':
                U32(Checked(e.m_pLevel->m_entries.size()));
                Entries(*e.m_pLevel);
                break;
            case 'U':
            case 'I':
                U32(static_cast<uint32_t>(e.m_uBits));
                break;
            case 'D':
                U64(e.m_uBits);
                break;
            default:
                String(e.m_text);
                break;
            }
            Patch(lengthAt, Checked(m_out.size() - lengthAt - 4));
        }
    }
    // The header in front of what was encoded; empty when a length did not fit.
    std::string Finish() {
        if (m_bOverflow)
            return std::string();
        const std::string payload = std::move(m_out);
        m_out.assign(kSignature, sizeof kSignature);
        U16(kVersion);
        U16(0);
        U32(Checked(payload.size()));
        U32(static_cast<uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(payload.data()), Checked(payload.size()))));
        return m_bOverflow ? std::string() : m_out + payload;
    }

private:
    uint32_t Checked(size_t n) {
        if (n > std::numeric_limits<uint32_t>::max()) {
            m_bOverflow = true;
            return 0;
        }
        return static_cast<uint32_t>(n);
    }
    void Patch(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_out[at + i] = static_cast<char>(v >> (8 * i));
    }

    std::string m_out;
    bool m_bOverflow = false;
};

} // namespace

// --- CVoLiteVariantR ---

CVoLiteVariantR::CVoLiteVariantR() : m_pStack(std::make_unique<std::vector<SFrame>>()) {
    Reset(std::make_unique<SVoLiteNode>());
}

CVoLiteVariantR::~CVoLiteVariantR() = default;

void CVoLiteVariantR::Reset(std::unique_ptr<SVoLiteNode> root) {
    m_pRoot = root ? std::move(root) : std::make_unique<SVoLiteNode>();
    m_pStack->clear();
    m_pStack->push_back(SFrame{m_pRoot.get(), NextLevel(*m_pRoot, 0)});
}

const SVoLiteNode* CVoLiteVariantR::Current() const {
    return m_pStack->back().m_pNode;
}

int CVoLiteVariantR::LoadFromFile(const wchar_t* path, bool, bool) {
    Reset(nullptr);
    if (!path)
        return kMissing;
    std::string bytes;
    if (!VO_ReadFileRecovering(path, bytes, &Decodes))
        return VO_GetFileLayer().Exists(path) ? kUnreadable : kMissing;
    return LoadFromBytes(bytes.data(), bytes.size());
}

int CVoLiteVariantR::SaveToFile(const wchar_t* path, bool, bool, bool) const {
    if (!path)
        return -1;
    const std::string bytes = SaveToBytes();
    if (bytes.empty())
        return -1;
    return VO_ReplaceFileContents(path, bytes) ? 0 : -1;
}

int CVoLiteVariantR::LoadFromBytes(const void* data, size_t size) {
    std::unique_ptr<SVoLiteNode> root = Decode(data, size);
    const bool ok = root != nullptr;
    Reset(std::move(root));
    return ok ? 0 : kUnreadable;
}

std::string CVoLiteVariantR::SaveToBytes() const {
    CEncoder out;
    out.Entries(*m_pRoot);
    return out.Finish();
}

int CVoLiteVariantR::LevelBegin(const wchar_t* name, unsigned* count) {
    const SVoLiteNode* found = nullptr;
    if (const SVoLiteNode* node = Current(); node && name) {
        for (const SEntry& e : node->m_entries) {
            if (IsLevel(e) && e.m_key == name) {
                found = e.m_pLevel.get();
                break;
            }
        }
    }
    if (count)
        *count = found ? LevelCount(*found) : 0;
    m_pStack->push_back(SFrame{found, found ? NextLevel(*found, 0) : 0});
    return found ? 0 : -1;
}

void CVoLiteVariantR::LevelEnd() {
    if (m_pStack->size() > 1)
        m_pStack->pop_back();
}

void CVoLiteVariantR::FirstValue() {
    SFrame& f = m_pStack->back();
    f.m_iPos = f.m_pNode ? NextLevel(*f.m_pNode, 0) : 0;
}

bool CVoLiteVariantR::IsNextValue() const {
    const SFrame& f = m_pStack->back();
    return f.m_pNode && f.m_iPos < f.m_pNode->m_entries.size();
}

void CVoLiteVariantR::NextValue() {
    SFrame& f = m_pStack->back();
    if (f.m_pNode && f.m_iPos < f.m_pNode->m_entries.size())
        f.m_iPos = NextLevel(*f.m_pNode, f.m_iPos + 1);
}

int CVoLiteVariantR::CurrentLevelBegin() {
    const SVoLiteNode* child = nullptr;
    if (IsNextValue()) {
        const SFrame& f = m_pStack->back();
        child = f.m_pNode->m_entries[f.m_iPos].m_pLevel.get();
    }
    m_pStack->push_back(SFrame{child, child ? NextLevel(*child, 0) : 0});
    return child ? 0 : -1;
}

bool CVoLiteVariantR::HasValue(const wchar_t* key) const {
    return FindValue(Current(), key) != nullptr;
}

uint32_t CVoLiteVariantR::Get(const wchar_t* key, uint32_t defaultValue) const {
    const SEntry* e = FindValue(Current(), key, 'U');
    return e ? static_cast<uint32_t>(e->m_uBits) : defaultValue;
}

int32_t CVoLiteVariantR::GetInt(const wchar_t* key, int32_t defaultValue) const {
    const SEntry* e = FindValue(Current(), key, 'I');
    return e ? static_cast<int32_t>(static_cast<uint32_t>(e->m_uBits)) : defaultValue;
}

double CVoLiteVariantR::GetDouble(const wchar_t* key, double defaultValue) const {
    const SEntry* e = FindValue(Current(), key, 'D');
    if (!e)
        return defaultValue;
    double v = 0;
    std::memcpy(&v, &e->m_uBits, sizeof v);
    return v;
}

void CVoLiteVariantR::GetCVoStringW(CVoStringW& value, const wchar_t* key,
                                    const wchar_t* defaultValue) const {
    const SEntry* e = FindValue(Current(), key, 'S');
    value = e ? e->m_text.c_str() : OrEmpty(defaultValue);
}

void CVoLiteVariantR::GetStringIntoBuffer(wchar_t* buffer, size_t size, const wchar_t* key,
                                          const wchar_t* defaultValue) const {
    if (!buffer || size == 0)
        return;
    const SEntry* e = FindValue(Current(), key, 'S');
    const wchar_t* text = e ? e->m_text.c_str() : OrEmpty(defaultValue);
    size_t i = 0;
    for (; i + 1 < size && text[i] != L'\0'; ++i)
        buffer[i] = text[i];
    buffer[i] = L'\0';
}

// --- CVoLiteVariantW ---

namespace {

SVoLiteNode* OpenLevel(const std::unique_ptr<SVoLiteNode>& root,
                       const std::vector<SVoLiteNode*>& open) {
    return open.empty() ? root.get() : open.back();
}

// The value entry of key in the open level, emptied: an earlier value of the same key is
// replaced in place, so that the last Set counts. Null inside a level that could not be opened.
SEntry* ValueEntry(SVoLiteNode* node, const wchar_t* key, char tag) {
    if (!node)
        return nullptr;
    key = OrEmpty(key);
    SEntry* found = nullptr;
    for (SEntry& e : node->m_entries) {
        if (!IsLevel(e) && e.m_key == key) {
            found = &e;
            break;
        }
    }
    if (!found) {
        node->m_entries.emplace_back();
        found = &node->m_entries.back();
        found->m_key = key;
    }
    found->m_cTag = tag;
    found->m_uBits = 0;
    found->m_text.clear();
    return found;
}

} // namespace

CVoLiteVariantW::CVoLiteVariantW()
    : m_pRoot(std::make_unique<SVoLiteNode>()),
      m_pOpen(std::make_unique<std::vector<SVoLiteNode*>>()) {}

CVoLiteVariantW::~CVoLiteVariantW() = default;

// The open levels are a stack of nodes; a level that could not be opened (too deep) stays on
// it as null, so that its LevelEnd still balances and its values go nowhere.
int CVoLiteVariantW::LevelBegin(const wchar_t* name) {
    SVoLiteNode* parent = OpenLevel(m_pRoot, *m_pOpen);
    if (!parent || m_pOpen->size() >= CVoLiteVariantR::kMaxDepth) {
        m_pOpen->push_back(nullptr);
        return -1;
    }
    SEntry e;
    e.m_cTag = 'L';
    e.m_key = OrEmpty(name);
    e.m_pLevel = std::make_unique<SVoLiteNode>();
    SVoLiteNode* level = e.m_pLevel.get();
    parent->m_entries.push_back(std::move(e));
    m_pOpen->push_back(level);
    return 0;
}

void CVoLiteVariantW::LevelEnd() {
    if (!m_pOpen->empty())
        m_pOpen->pop_back();
}

void CVoLiteVariantW::Set(uint32_t value, const wchar_t* key) {
    if (SEntry* e = ValueEntry(OpenLevel(m_pRoot, *m_pOpen), key, 'U'))
        e->m_uBits = value;
}

void CVoLiteVariantW::Set(int32_t value, const wchar_t* key) {
    if (SEntry* e = ValueEntry(OpenLevel(m_pRoot, *m_pOpen), key, 'I'))
        e->m_uBits = static_cast<uint32_t>(value);
}

void CVoLiteVariantW::Set(double value, const wchar_t* key) {
    if (SEntry* e = ValueEntry(OpenLevel(m_pRoot, *m_pOpen), key, 'D'))
        std::memcpy(&e->m_uBits, &value, sizeof value);
}

void CVoLiteVariantW::Set(const wchar_t* value, const wchar_t* key) {
    if (SEntry* e = ValueEntry(OpenLevel(m_pRoot, *m_pOpen), key, 'S'))
        e->m_text = OrEmpty(value);
}

int CVoLiteVariantW::Finalize(CVoLiteVariantR& reader, int) {
    m_pOpen->clear();
    reader.Reset(std::move(m_pRoot));
    m_pRoot = std::make_unique<SVoLiteNode>();
    return 0;
}
