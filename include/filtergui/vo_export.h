// Export macros, one per DLL: each DLL defines its <NAME>_BUILD while it is compiled.
#pragma once

#if defined(_WIN32)
#define VO_DLL_EXPORT __declspec(dllexport)
#define VO_DLL_IMPORT __declspec(dllimport)
#else
#define VO_DLL_EXPORT __attribute__((visibility("default")))
#define VO_DLL_IMPORT __attribute__((visibility("default")))
#endif

#ifdef VO_CORE_BUILD
#define VO_CORE_API VO_DLL_EXPORT
#else
#define VO_CORE_API VO_DLL_IMPORT
#endif

#ifdef VO_METAFORMATS_BUILD
#define VO_MF_API VO_DLL_EXPORT
#else
#define VO_MF_API VO_DLL_IMPORT
#endif

#ifdef VO_BASEUI_BUILD
#define VO_BASEUI_API VO_DLL_EXPORT
#else
#define VO_BASEUI_API VO_DLL_IMPORT
#endif

#ifdef VO_DMAPI_BUILD
#define VO_DM_API VO_DLL_EXPORT
#else
#define VO_DM_API VO_DLL_IMPORT
#endif

#if defined(FILTERGUI_BUILD)
#define FILTERGUI_API VO_DLL_EXPORT
#elif defined(FILTERGUI_STATIC)
// Linked with the module's static core library instead of the DLL.
#define FILTERGUI_API
#else
#define FILTERGUI_API VO_DLL_IMPORT
#endif
