/*
 * Translates UI text through per-language message catalogues, and reports assertions and problems
 * to the debugger and stderr. VO_GetTranslation builds a lookup key from the caller's source file
 * and an optional context. It then asks the catalogue for the module's language, then the one for
 * the secondary language, and returns the first hit or the text unchanged. CCatalogues, reached
 * through the Catalogues singleton, loads each catalogue lazily under a mutex: from library
 * resources on Windows, nothing elsewhere. VO_InstallTranslationCatalog lets callers put in their
 * own image.
 */
#include "filtergui/vo_translation.h"

#include "filtergui/vo_locale.h"
#include "filtergui/vo_utf.h"
#include "vo_catalog.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Catalogues are loaded once per language and never unloaded, so that every text handed out
// stays valid for the life of the process.
class CCatalogues {
public:
    // Returns the catalogue for a language, loading it on first request. A failed load is stored
    // as a null entry, so later calls return null at once without trying to load again; only
    // Install can replace it.
    const CVoMessageCatalog* Get(unsigned short language) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_catalogues.find(language);
        if (it == m_catalogues.end())
            it = m_catalogues.emplace(language, LoadCatalogue(language)).first;
        return it->second.get();
    }
    void Install(unsigned short language, std::unique_ptr<CVoMessageCatalog> catalogue) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // operator[] creates an empty slot for a language not seen before.
        auto& slot = m_catalogues[language];
        // Texts handed out from the old one must stay valid.
        if (slot)
            m_retired.push_back(std::move(slot));
        // The new catalogue may be null, which makes Get report no catalogue for this language
        // from then on.
        slot = std::move(catalogue);
    }

private:
    static std::unique_ptr<CVoMessageCatalog> LoadCatalogue(unsigned short language);

    std::mutex m_mutex;
    std::map<unsigned short, std::unique_ptr<CVoMessageCatalog>> m_catalogues;
    std::vector<std::unique_ptr<CVoMessageCatalog>> m_retired;
};

CCatalogues& Catalogues() {
    static CCatalogues catalogues;
    return catalogues;
}

#ifdef _WIN32
// The compiled catalogues are resources of this library: RCDATA "FILTERGUI_MO" in each
// language.
std::unique_ptr<CVoMessageCatalog> CCatalogues::LoadCatalogue(unsigned short language) {
    HMODULE module = nullptr;
    // Finds the module that holds this code by looking up an address inside it, without taking a
    // reference, so nothing has to be released afterwards.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&Catalogues), &module))
        return nullptr;
    HRSRC resource = FindResourceExW(module, MAKEINTRESOURCEW(10), L"FILTERGUI_MO", language);
    if (!resource)
        return nullptr;
    HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    auto catalogue = std::make_unique<CVoMessageCatalog>();
    // An image that fails to parse is dropped, giving null just as a missing resource does.
    if (!data || !catalogue->Load(data, SizeofResource(module, resource)))
        return nullptr;
    return catalogue;
}
#else
// Natively there are no resources; tests install catalogues.
std::unique_ptr<CVoMessageCatalog> CCatalogues::LoadCatalogue(unsigned short) {
    return nullptr;
}
#endif

} // namespace

// Parses a compiled catalogue image from caller memory and makes it the one for that language. A
// null image, or one that fails to load, installs null, which hides any catalogue loaded earlier
// for that language.
void VO_InstallTranslationCatalog(unsigned short language, const void* moImage, size_t size) {
    auto catalogue = std::make_unique<CVoMessageCatalog>();
    if (!moImage || !catalogue->Load(moImage, size))
        catalogue.reset();
    Catalogues().Install(language, std::move(catalogue));
}

const wchar_t* VO_GetTranslation(const wchar_t* text, const char* sourceFile) {
    return VO_GetTranslation(text, sourceFile, nullptr);
}

// Null text gives an empty string, and empty text is returned as it is without lookup. Otherwise
// the key is the source-file context, plus "|" and the UTF-8 context when a non-empty context is
// given; for example, context L"Menu" appends "|Menu" to whatever VO_TranslationContext returns.
const wchar_t* VO_GetTranslation(const wchar_t* text, const char* sourceFile,
                                 const wchar_t* context) {
    if (!text)
        return L"";
    if (!*text)
        return text;
    try {
        std::string key = VO_TranslationContext(sourceFile);
        if (context && *context) {
            key += '|';
            key += VO_Utf8FromWide(context);
        }
        const std::string utf8 = VO_Utf8FromWide(text);
        // The module language is tried first; the secondary language is tried only when the first
        // gives no catalogue or no entry.
        const unsigned short languages[] = {CVoLocale::GetModuleLangId(nullptr),
                                            CVoLocale::GetSecondaryLangID()};
        for (const unsigned short language : languages) {
            // Found pointers belong to catalogues that CCatalogues keeps for the life of the
            // process, so they can be handed straight to callers.
            if (const CVoMessageCatalog* catalogue = Catalogues().Get(language))
                if (const wchar_t* found = catalogue->Find(key, utf8))
                    return found;
        }
    } catch (...) {
        // Out of memory: the untranslated text still says what is meant.
    }
    // Also reached when neither language has an entry, so callers always get text they can show.
    return text;
}

// Reports but does not stop the program. A message longer than the 1024-byte buffer is cut by
// snprintf, and null parts print as "?".
void VO_Assert(const char* expression, const char* sourceFile, int line) {
    char message[1024];
    std::snprintf(message, sizeof message, "Assertion failed: %s, file %s, line %d\n",
                  expression ? expression : "?", sourceFile ? sourceFile : "?", line);
#ifdef _WIN32
    OutputDebugStringA(message);
#endif
    std::fputs(message, stderr);
    std::fflush(stderr);
}

// A null sentence does nothing. Otherwise the sentence and a newline go to debugger output on
// Windows and to stderr, which is flushed at once.
void VO_ReportProblem(const char* sentence) {
    if (!sentence)
        return;
#ifdef _WIN32
    OutputDebugStringA(sentence);
    OutputDebugStringA("\n");
#endif
    std::fputs(sentence, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
