/*
 * Korvex plug-in interface: everything a plug-in library needs, and nothing else of Korvex.
 * Compiles as C or C++, without <windows.h>.
 *
 * A plug-in is a DLL exporting some of the functions below by these exact, undecorated names.
 * `Load` is required; every other export is optional and a missing one reads as an empty answer.
 * All calls come from the launcher's user-interface thread, one at a time; a plug-in may run
 * threads of its own for work that must not hold up typing, and guard what they share. Texts are
 * zero-terminated strings in the system's ANSI code page, unless the plug-in declares UTF-8 (see
 * `UsesUtf8` below); a character the code page lacks reaches an ANSI plug-in as the code page's
 * default character ("?"). Strings returned by `GetString` and
 * `GetStringET`, and the text of a run result, are copied by the host right after the call;
 * the strings of the info record must stay valid while the plug-in is loaded. A count above
 * 100,000 (or below 0) is read as 0.
 *
 * Text encoding. A plug-in that exports `UsesUtf8` and returns non-zero from it gets and gives
 * every text in UTF-8 instead: the line of RunString and GetCountET, the strings of GetString and
 * GetStringET, the info record's strings and the run result's text, so that names in every
 * script pass whole. It takes no argument and returns a 32-bit int (cdecl on 32-bit Windows, as
 * every export); the host calls it once, right after loading the library and before `Load`. The
 * records' layouts stay as below. Invalid UTF-8 from such a plug-in reads as U+FFFD. A run
 * result's `selStart` and `selLength` count bytes of its text in either encoding (in UTF-8 they
 * should fall where characters begin).
 *
 * A plug-in may ask for its own unload (for instance by sending "/unload <name>" to the console)
 * from inside one of its calls: the host releases the library only once that call has returned.
 *
 * Layouts. On 32-bit Windows every field is 4 bytes, little-endian, and the calling convention
 * is cdecl (arguments pushed right to left, the caller cleans the stack):
 *   KvxPluginInfo, 28 bytes: reserved@0, name@4, version@8, description@12, author@16,
 *                            copyright@20, homepage@24
 *   KvxRunResult,  20 bytes: reserved@0, action@4, text@8, selStart@12, selLength@16
 * On 64-bit Windows the same declarations take the natural layout of the platform's single
 * calling convention: pointers are 8 bytes and 8-aligned, so
 *   KvxPluginInfo, 56 bytes: reserved@0, (4 bytes padding), name@8, version@16, description@24,
 *                            author@32, copyright@40, homepage@48
 *   KvxRunResult,  24 bytes: reserved@0, action@4, text@8, selStart@16, selLength@20
 */
#ifndef KORVEX_PLUGIN_H
#define KORVEX_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define KVX_PLUGIN_CALL __cdecl
#else
#define KVX_PLUGIN_CALL
#endif

#if defined(_WIN32)
#define KVX_PLUGIN_EXPORT __declspec(dllexport)
#else
#define KVX_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Filled by GetInfo. The host zeroes the record before the call; a null pointer reads as empty.
 * A carriage return in the description starts a new line. */
typedef struct KvxPluginInfo {
  int32_t reserved; /* never read by the host */
  const char* name;
  const char* version;
  const char* description;
  const char* author;
  const char* copyright;
  const char* homepage;
} KvxPluginInfo;

/* Actions of a run result. Any value other than these two also means "handled". */
#define KVX_ACTION_NOT_HANDLED 0
#define KVX_ACTION_HANDLED 1
#define KVX_ACTION_REPLACE_TEXT 2

/* Filled by RunString. The host zeroes the record before the call. `text`, `selStart` and
 * `selLength` are read only for KVX_ACTION_REPLACE_TEXT: the console text becomes `text` with
 * `selLength` characters selected from `selStart` (counted from 0). */
typedef struct KvxRunResult {
  int32_t reserved; /* never read by the host */
  int32_t action;
  const char* text;
  int32_t selStart;
  int32_t selLength;
} KvxRunResult;

/* The exports, as function types. `consoleWindow` is the console's window handle (HWND). */
typedef void(KVX_PLUGIN_CALL KvxLoadFn)(void* consoleWindow);
typedef void(KVX_PLUGIN_CALL KvxUnloadFn)(void);
typedef void(KVX_PLUGIN_CALL KvxGetInfoFn)(KvxPluginInfo* info);
/* Number of fixed strings ("aliases") the plug-in offers. */
typedef int32_t(KVX_PLUGIN_CALL KvxGetCountFn)(void);
/* Fixed string `index`, 0 to count - 1. */
typedef const char*(KVX_PLUGIN_CALL KvxGetStringFn)(int32_t index);
/* Number of completions for the console's current text; the host asks for each of them with
 * GetStringET right afterwards, so only the answers to the latest call need to be kept. */
typedef int32_t(KVX_PLUGIN_CALL KvxGetCountETFn)(const char* text);
typedef const char*(KVX_PLUGIN_CALL KvxGetStringETFn)(int32_t index);
/* Offered a line exactly as dispatched; fills and returns `result`. */
typedef KvxRunResult*(KVX_PLUGIN_CALL KvxRunStringFn)(KvxRunResult* result, const char* line);
/* Optional: the user asked Korvex to read its files again ("/reread", "Reread configs" in the
 * tray menu). A plug-in that keeps what it read from disk reads it afresh. */
typedef void(KVX_PLUGIN_CALL KvxRereadFn)(void);
/* Non-zero: every text either way is UTF-8. Without this export, or with 0, texts are ANSI. */
typedef int32_t(KVX_PLUGIN_CALL KvxUsesUtf8Fn)(void);

/* The exports themselves, for a plug-in's own sources: define those you need, with these
 * declarations in view so that they are exported undecorated. The host defines
 * KVX_PLUGIN_HOST and sees only the types above. */
#ifndef KVX_PLUGIN_HOST
KVX_PLUGIN_EXPORT void KVX_PLUGIN_CALL Load(void* consoleWindow);
KVX_PLUGIN_EXPORT void KVX_PLUGIN_CALL Unload(void);
KVX_PLUGIN_EXPORT void KVX_PLUGIN_CALL GetInfo(KvxPluginInfo* info);
KVX_PLUGIN_EXPORT int32_t KVX_PLUGIN_CALL GetCount(void);
KVX_PLUGIN_EXPORT const char* KVX_PLUGIN_CALL GetString(int32_t index);
KVX_PLUGIN_EXPORT int32_t KVX_PLUGIN_CALL GetCountET(const char* text);
KVX_PLUGIN_EXPORT const char* KVX_PLUGIN_CALL GetStringET(int32_t index);
KVX_PLUGIN_EXPORT KvxRunResult* KVX_PLUGIN_CALL RunString(KvxRunResult* result, const char* line);
KVX_PLUGIN_EXPORT void KVX_PLUGIN_CALL Reread(void);
KVX_PLUGIN_EXPORT int32_t KVX_PLUGIN_CALL UsesUtf8(void);
#endif

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#define KVX_PLUGIN_LAYOUT(cond, what) static_assert(cond, what)
#else
#define KVX_PLUGIN_LAYOUT(cond, what) _Static_assert(cond, what)
#endif
#if defined(_WIN32) && !defined(_WIN64)
KVX_PLUGIN_LAYOUT(sizeof(KvxPluginInfo) == 28, "the plug-in info record is 28 bytes");
KVX_PLUGIN_LAYOUT(offsetof(KvxPluginInfo, name) == 4, "name at offset 4");
KVX_PLUGIN_LAYOUT(offsetof(KvxPluginInfo, homepage) == 24, "home page at offset 24");
KVX_PLUGIN_LAYOUT(sizeof(KvxRunResult) == 20, "the run result record is 20 bytes");
KVX_PLUGIN_LAYOUT(offsetof(KvxRunResult, action) == 4, "action at offset 4");
KVX_PLUGIN_LAYOUT(offsetof(KvxRunResult, text) == 8, "text at offset 8");
KVX_PLUGIN_LAYOUT(offsetof(KvxRunResult, selStart) == 12, "selection start at offset 12");
KVX_PLUGIN_LAYOUT(offsetof(KvxRunResult, selLength) == 16, "selection length at offset 16");
#elif defined(_WIN64)
KVX_PLUGIN_LAYOUT(sizeof(KvxPluginInfo) == 56, "the 64-bit plug-in info record is 56 bytes");
KVX_PLUGIN_LAYOUT(sizeof(KvxRunResult) == 24, "the 64-bit run result record is 24 bytes");
KVX_PLUGIN_LAYOUT(offsetof(KvxRunResult, selStart) == 16, "selection start at offset 16");
#endif
#undef KVX_PLUGIN_LAYOUT

#endif /* KORVEX_PLUGIN_H */
