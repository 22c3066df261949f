#include "filtergui/vo_litevariant.h"

#include "filtergui/vo_files.h"
#include "filtergui/vo_utf.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr char kSignature[8] = {'V', 'o', 'L', 'i', 't', 'e', 'V', 0x1A};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 20;
constexpr uint64_t kUntilEnd = std::numeric_limits<uint64_t>::max();
// Where wchar_t holds code points, a UTF-16 unit without its partner reads as U+FFFD.
constexpr bool kWideIsUtf32 = sizeof(wchar_t) == 4;
constexpr char16_t kReplacement = 0xFFFD;
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// One entry of a payload, found where it lies: entries are kept in the order of the bytes, a
// level followed by everything inside it.
struct SItem {
    uint32_t m_uKeyAt = 0; // the key's UTF-16LE bytes
    uint32_t m_uKeyBytes = 0;
    uint32_t m_uKeyHash = 0;
    uint32_t m_uBodyAt = 0; // a level's body: its entry count, then its entries
    uint32_t m_uBodyLength = 0;
    uint32_t m_uEnd = 0; // index just past this entry and everything inside it
    char m_cTag = 0;
};

const wchar_t* OrEmpty(const wchar_t* text) {
    return text ? text : L"";
}

uint16_t GetU16(const char* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t GetU32(const char* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void PutU16(char* p, uint16_t v) {
    p[0] = static_cast<char>(v);
    p[1] = static_cast<char>(v >> 8);
}

void PutU32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(v >> (8 * i));
}

// Keys are told apart by this before their bytes are compared: their length and their first
// and last eight bytes, mixed (it need not see every byte, only be cheap).
uint32_t Hash(const char* bytes, size_t size) {
    uint64_t first = 0, last = 0;
    std::memcpy(&first, bytes, std::min<size_t>(size, 8));
    if (size > 8)
        std::memcpy(&last, bytes + size - std::min<size_t>(size - 8, 8),
                    std::min<size_t>(size - 8, 8));
    const uint64_t h = (first * 0x9E3779B97F4A7C15ull) ^ (last * 0xC2B2AE3D27D4EB4Full) ^ size;
    return static_cast<uint32_t>(h ^ (h >> 32));
}

bool IsLead(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsTrail(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Text as the file stores it: UTF-16LE units, appended to out.
void AppendUnits(std::string& out, const wchar_t* text, size_t length) {
    bool plain = true;
    for (size_t i = 0; i < length && plain; ++i)
        plain = static_cast<uint32_t>(text[i]) < 0xD800;
    if (plain) {
        const size_t at = out.size();
        out.resize(at + 2 * length);
        for (size_t i = 0; i < length; ++i)
            PutU16(&out[at + 2 * i], static_cast<uint16_t>(text[i]));
        return;
    }
    for (char16_t u : VO_Utf16FromWide(std::wstring(text, length))) {
        char b[2];
        PutU16(b, u);
        out.append(b, 2);
    }
}

// A key as its bytes in the file, for comparing with entries where they lie. Keys are short
// words: they are encoded on the stack.
class CKeyBytes {
public:
    explicit CKeyBytes(const wchar_t* key) {
        const wchar_t* k = OrEmpty(key);
        const size_t length = std::wcslen(k);
        bool plain = length <= kInline / 2;
        for (size_t i = 0; i < length && plain; ++i)
            plain = static_cast<uint32_t>(k[i]) < 0xD800;
        if (plain) {
            for (size_t i = 0; i < length; ++i)
                PutU16(m_inline + 2 * i, static_cast<uint16_t>(k[i]));
            m_pBytes = m_inline;
            m_uSize = 2 * length;
        } else {
            AppendUnits(m_long, k, length);
            m_pBytes = m_long.data();
            m_uSize = m_long.size();
        }
        m_uHash = Hash(m_pBytes, m_uSize);
    }
    CKeyBytes(const CKeyBytes&) = delete;
    CKeyBytes& operator=(const CKeyBytes&) = delete;

    bool Matches(const std::string& payload, const SItem& item) const {
        return item.m_uKeyHash == m_uHash && item.m_uKeyBytes == m_uSize &&
               std::memcmp(payload.data() + item.m_uKeyAt, m_pBytes, m_uSize) == 0;
    }
    const char* Data() const { return m_pBytes; }
    size_t Size() const { return m_uSize; }
    uint32_t HashValue() const { return m_uHash; }

private:
    static constexpr size_t kInline = 128;
    char m_inline[kInline];
    std::string m_long;
    const char* m_pBytes = nullptr;
    size_t m_uSize = 0;
    uint32_t m_uHash = 0;
};

// --- Indexing (and checking) a payload ---

// Whether any of the UTF-16LE units is a surrogate; four units at a time, as nearly all text
// has none.
bool HasSurrogate(const char* p, size_t units) {
    size_t i = 0;
    for (; i + 4 <= units; i += 4) {
        uint64_t w = 0;
        std::memcpy(&w, p + 2 * i, 8);
        if (kLittleEndian) {
            // Each unit's high byte into the low byte of its lane; a lane is zero where the
            // unit lies in D800 to DFFF.
            const uint64_t high = (w >> 8) & 0x00FF00FF00FF00FFull;
            const uint64_t y = (high ^ 0x00D800D800D800D8ull) & 0x00F800F800F800F8ull;
            if (((y - 0x0001000100010001ull) & ~y & 0x8000800080008000ull) == 0)
                continue;
        }
        for (size_t k = i; k < i + 4; ++k)
            if ((static_cast<uint8_t>(p[2 * k + 1]) & 0xF8) == 0xD8)
                return true;
    }
    for (; i < units; ++i)
        if ((static_cast<uint8_t>(p[2 * i + 1]) & 0xF8) == 0xD8)
            return true;
    return false;
}

class CIndexer {
public:
    CIndexer(std::string& payload, std::vector<SItem>& items)
        : m_payload(payload), m_items(items) {}

    // The entries from start to the end of the bytes.
    bool Root(size_t start) { return Entries(start, m_payload.size(), kUntilEnd, 0); }
    bool SawUnknownTag() const { return m_bUnknownTag; }

private:
    bool Has(size_t at, size_t end, size_t n) const { return at <= end && n <= end - at; }

    // A string's units at at; its length in units goes to units. Natively a unit without its
    // partner is replaced where it lies, as reading it gives U+FFFD.
    bool String(size_t& at, size_t end, uint32_t& units) {
        if (!Has(at, end, 4))
            return false;
        units = GetU32(&m_payload[at]);
        at += 4;
        if (units > (end - at) / 2)
            return false;
        if (kWideIsUtf32)
            PairSurrogates(at, units);
        at += 2 * static_cast<size_t>(units);
        return true;
    }

    void PairSurrogates(size_t at, uint32_t units) {
        if (!HasSurrogate(&m_payload[at], units))
            return;
        for (uint32_t i = 0; i < units; ++i) {
            const char16_t u = GetU16(&m_payload[at + 2 * i]);
            if (u < 0xD800 || u > 0xDFFF)
                continue;
            if (IsLead(u) && i + 1 < units && IsTrail(GetU16(&m_payload[at + 2 * (i + 1)])))
                ++i;
            else
                PutU16(&m_payload[at + 2 * i], kReplacement);
        }
    }

    bool Entries(size_t at, size_t end, uint64_t count, unsigned depth) {
        for (uint64_t i = 0; count == kUntilEnd ? at < end : i < count; ++i)
            if (!Entry(at, end, depth))
                return false;
        return at == end;
    }

    bool Entry(size_t& at, size_t end, unsigned depth) {
        if (!Has(at, end, 1))
            return false;
        SItem item;
        item.m_cTag = m_payload[at++];
        uint32_t keyUnits = 0;
        const size_t keyAt = at + 4;
        if (!String(at, end, keyUnits) || !Has(at, end, 4))
            return false;
        const uint32_t length = GetU32(&m_payload[at]);
        at += 4;
        if (!Has(at, end, length))
            return false;
        item.m_uKeyAt = static_cast<uint32_t>(keyAt);
        item.m_uKeyBytes = 2 * keyUnits;
        item.m_uKeyHash = Hash(&m_payload[keyAt], item.m_uKeyBytes);
        item.m_uBodyAt = static_cast<uint32_t>(at);
        item.m_uBodyLength = length;
        const size_t bodyEnd = at + length;
        at = bodyEnd;
        switch (item.m_cTag) {
        case 'L': {
            if (depth >= CVoLiteVariantR::kMaxDepth || length < 4)
                return false;
            const size_t index = m_items.size();
            m_items.push_back(item);
            if (!Entries(item.m_uBodyAt + 4, bodyEnd, GetU32(&m_payload[item.m_uBodyAt]),
                         depth + 1))
                return false;
            m_items[index].m_uEnd = static_cast<uint32_t>(m_items.size());
            return true;
        }
        case 'U':
        case 'I':
            if (length != 4)
                return false;
            break;
        case 'D':
            if (length != 8)
                return false;
            break;
        case 'S': {
            size_t textAt = item.m_uBodyAt;
            uint32_t units = 0;
            if (!String(textAt, bodyEnd, units) || textAt != bodyEnd)
                return false;
            break;
        }
        default:
            m_bUnknownTag = true;
            return true;
        }
        item.m_uEnd = static_cast<uint32_t>(m_items.size() + 1);
        m_items.push_back(item);
        return true;
    }

    std::string& m_payload;
    std::vector<SItem>& m_items;
    bool m_bUnknownTag = false;
};

// --- Encoding ---

void AppendU32(std::string& out, uint32_t v) {
    char b[4];
    PutU32(b, v);
    out.append(b, 4);
}

// The indexed entries [first, end) as the encoding writes them: what an unknown tag held is
// left out, so every level's length and count are written anew.
void Reencode(const std::string& payload, const std::vector<SItem>& items, uint32_t first,
              uint32_t end, std::string& out) {
    for (uint32_t i = first; i < end; i = items[i].m_uEnd) {
        const SItem& e = items[i];
        out += e.m_cTag;
        AppendU32(out, e.m_uKeyBytes / 2);
        out.append(payload, e.m_uKeyAt, e.m_uKeyBytes);
        if (e.m_cTag != 'L') {
            AppendU32(out, e.m_uBodyLength);
            out.append(payload, e.m_uBodyAt, e.m_uBodyLength);
            continue;
        }
        const size_t lengthAt = out.size();
        AppendU32(out, 0);
        uint32_t count = 0;
        for (uint32_t c = i + 1; c < e.m_uEnd; c = items[c].m_uEnd)
            ++count;
        AppendU32(out, count);
        Reencode(payload, items, i + 1, e.m_uEnd, out);
        PutU32(&out[lengthAt], static_cast<uint32_t>(out.size() - lengthAt - 4));
    }
}

// The payload's checksum as the header stores it.
uint32_t Crc(const char* payload, size_t size) {
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(payload), static_cast<uInt>(size)));
}

// The header, then the payload.
std::string Encoded(const char* payload, size_t size) {
    std::string out;
    out.reserve(kHeaderSize + size);
    out.assign(kSignature, sizeof kSignature);
    char header[12];
    PutU16(header, kVersion);
    PutU16(header + 2, 0);
    PutU32(header + 4, static_cast<uint32_t>(size));
    PutU32(header + 8, Crc(payload, size));
    out.append(header, sizeof header);
    out.append(payload, size);
    return out;
}

// Where the payload starts, or 0 when the header is not this encoding's or does not match it.
size_t CheckedHeader(const char* data, size_t size) {
    if (!data || size < kHeaderSize || std::memcmp(data, kSignature, sizeof kSignature) != 0 ||
        GetU16(data + 8) != kVersion || GetU16(data + 10) != 0 ||
        GetU32(data + 12) != size - kHeaderSize)
        return 0;
    return Crc(data + kHeaderSize, size - kHeaderSize) == GetU32(data + 16) ? kHeaderSize : 0;
}

} // namespace

// --- CVoLiteVariantR ---

struct CVoLiteVariantR::SImpl {
    struct SFrame {
        bool m_bOpen = false; // false inside a level that failed to open
        uint32_t m_uFirst = 0;
        uint32_t m_uEnd = 0;
        uint32_t m_uPos = 0; // the child level at hand
    };

    // The bytes as read (the header first) or written (the payload only).
    std::string m_payload;
    size_t m_uStart = 0; // where the entries begin
    std::vector<SItem> m_items;
    std::vector<SFrame> m_stack;
    // The payload did not fit the encoding's lengths: nothing can be saved.
    bool m_bTooLarge = false;

    // Takes the bytes whose entries begin at start (what comes before was checked already);
    // false when they are malformed.
    bool Adopt(std::string bytes, size_t start) {
        Clear();
        if (bytes.size() > std::numeric_limits<uint32_t>::max())
            return false;
        m_payload = std::move(bytes);
        m_uStart = start;
        // An entry takes some 30 bytes in the files this store holds.
        m_items.reserve((m_payload.size() - start) / 32);
        CIndexer indexer(m_payload, m_items);
        if (!indexer.Root(start)) {
            Clear();
            return false;
        }
        if (indexer.SawUnknownTag()) {
            std::string clean;
            Reencode(m_payload, m_items, 0, static_cast<uint32_t>(m_items.size()), clean);
            m_items.clear();
            m_payload = std::move(clean);
            m_uStart = 0;
            CIndexer again(m_payload, m_items);
            again.Root(0);
        }
        Rewind();
        return true;
    }

    void Clear() {
        m_payload = std::string();
        m_uStart = 0;
        m_items = std::vector<SItem>();
        m_bTooLarge = false;
        Rewind();
    }

    void Rewind() {
        m_stack.clear();
        const auto end = static_cast<uint32_t>(m_items.size());
        m_stack.push_back(SFrame{true, 0, end, NextLevel(0, end)});
    }

    uint32_t NextLevel(uint32_t from, uint32_t end) const {
        while (from < end && m_items[from].m_cTag != 'L')
            from = m_items[from].m_uEnd;
        return from;
    }

    void Enter(const SItem* level) {
        if (!level) {
            m_stack.push_back(SFrame{});
            return;
        }
        const auto first = static_cast<uint32_t>(level - m_items.data()) + 1;
        m_stack.push_back(SFrame{true, first, level->m_uEnd, NextLevel(first, level->m_uEnd)});
    }

    // The first entry of the current level with that key: a level when wantLevel, else a
    // value (a later duplicate never counts).
    const SItem* Find(const wchar_t* key, bool wantLevel) const {
        const SFrame& f = m_stack.back();
        if (!f.m_bOpen || !key)
            return nullptr;
        const CKeyBytes wanted(key);
        for (uint32_t i = f.m_uFirst; i < f.m_uEnd; i = m_items[i].m_uEnd) {
            const SItem& e = m_items[i];
            if ((e.m_cTag == 'L') == wantLevel && wanted.Matches(m_payload, e))
                return &e;
        }
        return nullptr;
    }

    const char* Value(const wchar_t* key, char tag) const {
        const SItem* e = Find(key, false);
        return e && e->m_cTag == tag ? m_payload.data() + e->m_uBodyAt : nullptr;
    }

    unsigned LevelCount(const SItem& level) const {
        unsigned n = 0;
        for (uint32_t i =
                 NextLevel(static_cast<uint32_t>(&level - m_items.data()) + 1, level.m_uEnd);
             i < level.m_uEnd; i = NextLevel(m_items[i].m_uEnd, level.m_uEnd))
            ++n;
        return n;
    }

    // A string value's text (units paired already, see CIndexer) into out, which has room for
    // as many characters as the value has units; gives the number of characters.
    static size_t Text(const char* body, wchar_t* out) {
        const uint32_t units = GetU32(body);
        const char* p = body + 4;
        size_t n = 0;
        for (uint32_t i = 0; i < units; ++i) {
            const char16_t u = GetU16(p + 2 * i);
            if (kWideIsUtf32 && IsLead(u) && i + 1 < units) {
                const char16_t t = GetU16(p + 2 * (i + 1));
                out[n++] = static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (t - 0xDC00));
                ++i;
            } else {
                out[n++] = static_cast<wchar_t>(u);
            }
        }
        return n;
    }

    // The same into a buffer of its own: on the stack for the usual short texts.
    template <typename Use> static void WithText(const char* body, Use use) {
        constexpr uint32_t kShort = 256;
        const uint32_t units = GetU32(body);
        if (units <= kShort) {
            wchar_t text[kShort + 1];
            const size_t n = Text(body, text);
            text[n] = L'\0';
            use(text, n);
        } else {
            std::wstring text(units, L'\0');
            text.resize(Text(body, text.data()));
            use(text.c_str(), text.size());
        }
    }
};

CVoLiteVariantR::CVoLiteVariantR() : m_p(std::make_unique<SImpl>()) {
    m_p->Rewind();
}

CVoLiteVariantR::~CVoLiteVariantR() = default;

int CVoLiteVariantR::LoadFromFile(const wchar_t* path, bool, bool) {
    m_p->Clear();
    if (!path)
        return kMissing;
    std::string bytes;
    const auto decodes = [](const std::string& b) {
        CVoLiteVariantR probe;
        return probe.LoadFromBytes(b.data(), b.size()) == 0;
    };
    if (!VO_ReadFileRecovering(path, bytes, decodes))
        return VO_GetFileLayer().Exists(path) ? kUnreadable : kMissing;
    return LoadFromBytes(std::move(bytes));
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
    const auto* bytes = static_cast<const char*>(data);
    const size_t at = CheckedHeader(bytes, size);
    if (at == 0 || !m_p->Adopt(std::string(bytes, size), at)) {
        m_p->Clear();
        return kUnreadable;
    }
    return 0;
}

int CVoLiteVariantR::LoadFromBytes(std::string&& bytes) {
    const size_t at = CheckedHeader(bytes.data(), bytes.size());
    if (at == 0) {
        m_p->Clear();
        return kUnreadable;
    }
    return m_p->Adopt(std::move(bytes), at) ? 0 : kUnreadable;
}

std::string CVoLiteVariantR::SaveToBytes() const {
    if (m_p->m_bTooLarge)
        return std::string();
    return Encoded(m_p->m_payload.data() + m_p->m_uStart, m_p->m_payload.size() - m_p->m_uStart);
}

int CVoLiteVariantR::LevelBegin(const wchar_t* name, unsigned* count) {
    const SItem* found = m_p->Find(name, true);
    if (count)
        *count = found ? m_p->LevelCount(*found) : 0;
    m_p->Enter(found);
    return found ? 0 : -1;
}

void CVoLiteVariantR::LevelEnd() {
    if (m_p->m_stack.size() > 1)
        m_p->m_stack.pop_back();
}

void CVoLiteVariantR::FirstValue() {
    SImpl::SFrame& f = m_p->m_stack.back();
    f.m_uPos = f.m_bOpen ? m_p->NextLevel(f.m_uFirst, f.m_uEnd) : 0;
}

bool CVoLiteVariantR::IsNextValue() const {
    const SImpl::SFrame& f = m_p->m_stack.back();
    return f.m_bOpen && f.m_uPos < f.m_uEnd;
}

void CVoLiteVariantR::NextValue() {
    SImpl::SFrame& f = m_p->m_stack.back();
    if (f.m_bOpen && f.m_uPos < f.m_uEnd)
        f.m_uPos = m_p->NextLevel(m_p->m_items[f.m_uPos].m_uEnd, f.m_uEnd);
}

int CVoLiteVariantR::CurrentLevelBegin() {
    const SItem* child = IsNextValue() ? &m_p->m_items[m_p->m_stack.back().m_uPos] : nullptr;
    m_p->Enter(child);
    return child ? 0 : -1;
}

bool CVoLiteVariantR::HasValue(const wchar_t* key) const {
    return m_p->Find(key, false) != nullptr;
}

uint32_t CVoLiteVariantR::Get(const wchar_t* key, uint32_t defaultValue) const {
    const char* body = m_p->Value(key, 'U');
    return body ? GetU32(body) : defaultValue;
}

int32_t CVoLiteVariantR::GetInt(const wchar_t* key, int32_t defaultValue) const {
    const char* body = m_p->Value(key, 'I');
    return body ? static_cast<int32_t>(GetU32(body)) : defaultValue;
}

double CVoLiteVariantR::GetDouble(const wchar_t* key, double defaultValue) const {
    const char* body = m_p->Value(key, 'D');
    if (!body)
        return defaultValue;
    const uint64_t bits = GetU32(body) | (static_cast<uint64_t>(GetU32(body + 4)) << 32);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void CVoLiteVariantR::GetCVoStringW(CVoStringW& value, const wchar_t* key,
                                    const wchar_t* defaultValue) const {
    const char* body = m_p->Value(key, 'S');
    if (!body) {
        value = OrEmpty(defaultValue);
        return;
    }
    SImpl::WithText(body, [&value](const wchar_t* text, size_t n) {
        value = CVoStringW(text, static_cast<int>(n));
    });
}

void CVoLiteVariantR::GetStringIntoBuffer(wchar_t* buffer, size_t size, const wchar_t* key,
                                          const wchar_t* defaultValue) const {
    if (!buffer || size == 0)
        return;
    const auto copy = [buffer, size](const wchar_t* text, size_t) {
        size_t i = 0;
        for (; i + 1 < size && text[i] != L'\0'; ++i)
            buffer[i] = text[i];
        buffer[i] = L'\0';
    };
    if (const char* body = m_p->Value(key, 'S'))
        SImpl::WithText(body, copy);
    else
        copy(OrEmpty(defaultValue), 0);
}

// --- CVoLiteVariantW ---

// The writer encodes each entry as it is set. An open level's length and count are written
// when it ends; a value set again in the same level replaces the earlier one where it lies.
struct CVoLiteVariantW::SImpl {
    struct SValueAt {
        uint32_t m_uHash;
        size_t m_uAt; // the entry's tag
    };
    struct SLevel {
        size_t m_uLengthAt = 0;
        uint32_t m_uCount = 0;
        // Too deep (or inside one that is): what is written into it goes nowhere.
        bool m_bRefused = false;
        std::vector<SValueAt> m_aValues;
    };

    std::string m_out;
    // The open levels, the root first; levels past m_uDepth keep their storage for reuse.
    std::vector<SLevel> m_aLevels = std::vector<SLevel>(1);
    size_t m_uDepth = 0;

    SLevel& Open() { return m_aLevels[m_uDepth]; }

    void Push(size_t lengthAt, bool refused) {
        if (++m_uDepth == m_aLevels.size())
            m_aLevels.emplace_back();
        SLevel& level = Open();
        level.m_uLengthAt = lengthAt;
        level.m_uCount = 0;
        level.m_bRefused = refused;
        level.m_aValues.clear();
    }

    void Pop() {
        SLevel& level = Open();
        if (!level.m_bRefused) {
            PutU32(&m_out[level.m_uLengthAt], Checked(m_out.size() - level.m_uLengthAt - 4));
            PutU32(&m_out[level.m_uLengthAt + 4], level.m_uCount);
        }
        --m_uDepth;
    }

    uint32_t Checked(size_t n) {
        if (n > std::numeric_limits<uint32_t>::max()) {
            m_bTooLarge = true;
            return 0;
        }
        return static_cast<uint32_t>(n);
    }

    // Writes the tag and key of an entry; false inside a refused level.
    bool BeginEntry(char tag, const CKeyBytes& key) {
        if (Open().m_bRefused)
            return false;
        m_out += tag;
        AppendU32(m_out, Checked(key.Size() / 2));
        m_out.append(key.Data(), key.Size());
        return true;
    }

    // The value whose tag, key and body were appended at at: a new entry of the open level, or
    // in the place of the one set before under that key.
    void EndValue(size_t at, const CKeyBytes& key) {
        SLevel& level = Open();
        for (SValueAt& v : level.m_aValues) {
            if (v.m_uHash != key.HashValue() || !SameKey(v.m_uAt, key))
                continue;
            const std::string entry = m_out.substr(at);
            m_out.resize(at);
            const size_t oldSize = EntrySize(v.m_uAt);
            m_out.replace(v.m_uAt, oldSize, entry);
            for (SValueAt& later : level.m_aValues) {
                if (later.m_uAt > v.m_uAt)
                    later.m_uAt = later.m_uAt + entry.size() - oldSize;
            }
            return;
        }
        level.m_aValues.push_back(SValueAt{key.HashValue(), at});
        ++level.m_uCount;
    }

    bool SameKey(size_t at, const CKeyBytes& key) const {
        const size_t bytes = 2 * static_cast<size_t>(GetU32(&m_out[at + 1]));
        return bytes == key.Size() && std::memcmp(&m_out[at + 5], key.Data(), bytes) == 0;
    }

    size_t EntrySize(size_t at) const {
        const size_t keyBytes = 2 * static_cast<size_t>(GetU32(&m_out[at + 1]));
        return 1 + 4 + keyBytes + 4 + GetU32(&m_out[at + 5 + keyBytes]);
    }

    template <typename Body> void SetValue(char tag, const wchar_t* key, Body body) {
        const CKeyBytes k(key);
        const size_t at = m_out.size();
        if (!BeginEntry(tag, k))
            return;
        const size_t lengthAt = m_out.size();
        AppendU32(m_out, 0);
        body();
        PutU32(&m_out[lengthAt], Checked(m_out.size() - lengthAt - 4));
        EndValue(at, k);
    }

    bool m_bTooLarge = false;
};

CVoLiteVariantW::CVoLiteVariantW() : m_p(std::make_unique<SImpl>()) {}

CVoLiteVariantW::~CVoLiteVariantW() = default;

int CVoLiteVariantW::LevelBegin(const wchar_t* name) {
    if (m_p->Open().m_bRefused || m_p->m_uDepth >= CVoLiteVariantR::kMaxDepth) {
        m_p->Push(0, true);
        return -1;
    }
    m_p->BeginEntry('L', CKeyBytes(name));
    ++m_p->Open().m_uCount;
    const size_t lengthAt = m_p->m_out.size();
    AppendU32(m_p->m_out, 0);
    AppendU32(m_p->m_out, 0);
    m_p->Push(lengthAt, false);
    return 0;
}

void CVoLiteVariantW::LevelEnd() {
    if (m_p->m_uDepth > 0)
        m_p->Pop();
}

void CVoLiteVariantW::Set(uint32_t value, const wchar_t* key) {
    m_p->SetValue('U', key, [&] { AppendU32(m_p->m_out, value); });
}

void CVoLiteVariantW::Set(int32_t value, const wchar_t* key) {
    m_p->SetValue('I', key, [&] { AppendU32(m_p->m_out, static_cast<uint32_t>(value)); });
}

void CVoLiteVariantW::Set(double value, const wchar_t* key) {
    m_p->SetValue('D', key, [&] {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        AppendU32(m_p->m_out, static_cast<uint32_t>(bits));
        AppendU32(m_p->m_out, static_cast<uint32_t>(bits >> 32));
    });
}

void CVoLiteVariantW::Set(const wchar_t* value, const wchar_t* key) {
    m_p->SetValue('S', key, [&] {
        const wchar_t* text = OrEmpty(value);
        const size_t lengthAt = m_p->m_out.size();
        AppendU32(m_p->m_out, 0);
        AppendUnits(m_p->m_out, text, std::wcslen(text));
        PutU32(&m_p->m_out[lengthAt], m_p->Checked((m_p->m_out.size() - lengthAt - 4) / 2));
    });
}

int CVoLiteVariantW::Finalize(CVoLiteVariantR& reader, int) {
    while (m_p->m_uDepth > 0)
        m_p->Pop();
    const bool tooLarge = m_p->m_bTooLarge;
    std::string payload = std::move(m_p->m_out);
    m_p = std::make_unique<SImpl>();
    if (tooLarge || !reader.m_p->Adopt(std::move(payload), 0)) {
        reader.m_p->Clear();
        reader.m_p->m_bTooLarge = tooLarge;
    }
    return 0;
}

std::string CVoLiteVariantW::TakeBytes() {
    while (m_p->m_uDepth > 0)
        m_p->Pop();
    const bool tooLarge =
        m_p->m_bTooLarge || m_p->m_out.size() > std::numeric_limits<uint32_t>::max();
    const std::string payload = std::move(m_p->m_out);
    m_p = std::make_unique<SImpl>();
    return tooLarge ? std::string() : Encoded(payload.data(), payload.size());
}
