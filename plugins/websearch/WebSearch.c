/* Web search plug-in: "g some terms" opens the browser on a search for "some terms". Its keywords
 * are offered to EasyType as fixed strings. The terms are URL-encoded, so whatever is typed stays
 * inside the query: it cannot add browser switches or point the browser elsewhere. It speaks
 * UTF-8 with the host (UsesUtf8), the encoding search engines expect of a query, so "café" and
 * "東京" are searched for as typed.
 *
 * An optional "WebSearch.ini" beside the library picks the browser:
 *   [WebSearch]
 *   Browser=C:\Program Files\Browser\browser.exe
 * Without it the system's handler for the URL opens it. */
#include <windows.h>

#include <shellapi.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "KorvexPlugin.h"

typedef struct Engine {
  const char* keyword;
  const char* prefix;
} Engine;

static const Engine kEngines[] = {
    {"g", "https://www.google.com/search?q="},
    {"ddg", "https://duckduckgo.com/?q="},
    {"wiki", "https://en.wikipedia.org/w/index.php?search="},
};
#define ENGINE_COUNT ((int32_t)(sizeof kEngines / sizeof kEngines[0]))

static HINSTANCE g_module;

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) g_module = module;
  return TRUE;
}

static int IsBlank(char c) {
  return c == ' ' || c == '\t';
}

static int SameWordNoCase(const char* word, size_t length, const char* keyword) {
  size_t i;
  if (strlen(keyword) != length) return 0;
  for (i = 0; i < length; ++i) {
    char c = word[i];
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != keyword[i]) return 0;
  }
  return 1;
}

/* prefix + the UTF-8 terms with every byte but unreserved characters percent-encoded, blanks as
 * "+". Returns a malloc'd string, or NULL. */
static char* BuildUrl(const char* prefix, const char* terms, int length) {
  static const char hex[] = "0123456789ABCDEF";
  char* url;
  char* out;
  const unsigned char* s;
  const unsigned char* end = (const unsigned char*)terms + length;
  url = (char*)malloc(strlen(prefix) + 3 * (size_t)length + 1);
  if (!url) return NULL;
  strcpy(url, prefix);
  out = url + strlen(prefix);
  for (s = (const unsigned char*)terms; s < end; ++s) {
    const unsigned char c = *s;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      *out++ = (char)c;
    } else if (c == ' ') {
      *out++ = '+';
    } else {
      *out++ = '%';
      *out++ = hex[c >> 4];
      *out++ = hex[c & 15];
    }
  }
  *out = '\0';
  return url;
}

/* A UTF-8 text as a malloc'd wide string, or NULL. */
static WCHAR* Wide(const char* text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
  WCHAR* wide = n > 0 ? (WCHAR*)malloc((size_t)n * sizeof(WCHAR)) : NULL;
  if (wide) MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, n);
  return wide;
}

/* The configured browser, or "" when none; wide throughout, so a browser in a folder of any name
 * is found. */
static void ConfiguredBrowser(WCHAR* browser, DWORD size) {
  WCHAR ini[MAX_PATH + 32];
  DWORD n = GetModuleFileNameW(g_module, ini, MAX_PATH);
  WCHAR* slash;
  browser[0] = L'\0';
  if (n == 0 || n >= MAX_PATH) return;
  slash = wcsrchr(ini, L'\\');
  if (!slash) return;
  wcscpy(slash + 1, L"WebSearch.ini");
  GetPrivateProfileStringW(L"WebSearch", L"Browser", L"", browser, size, ini);
}

static void OpenUrl(const char* url) {
  WCHAR browser[MAX_PATH];
  WCHAR* wideUrl = Wide(url);
  if (!wideUrl) return;
  ConfiguredBrowser(browser, MAX_PATH);
  if (browser[0]) {
    /* The URL holds no blank and no quote after encoding: one quoted argument stays one. */
    size_t size = wcslen(browser) + wcslen(wideUrl) + 8;
    WCHAR* command = (WCHAR*)malloc(size * sizeof(WCHAR));
    STARTUPINFOW si;
    PROCESS_INFORMATION pi;
    if (command) {
      wcscpy(command, L"\"");
      wcscat(command, browser);
      wcscat(command, L"\" \"");
      wcscat(command, wideUrl);
      wcscat(command, L"\"");
      memset(&si, 0, sizeof si);
      si.cb = sizeof si;
      if (CreateProcessW(browser, command, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
      }
      free(command);
    }
  } else {
    ShellExecuteW(NULL, L"open", wideUrl, NULL, NULL, SW_SHOWNORMAL);
  }
  free(wideUrl);
}

KvxRunResult* KVX_PLUGIN_CALL RunString(KvxRunResult* result, const char* line) {
  const char* word;
  const char* end;
  const char* terms;
  const char* last;
  int32_t i;
  result->action = KVX_ACTION_NOT_HANDLED;
  if (!line) return result;
  word = line;
  while (IsBlank(*word)) ++word;
  end = word;
  while (*end && !IsBlank(*end)) ++end;
  terms = end;
  while (IsBlank(*terms)) ++terms;
  last = terms + strlen(terms);
  while (last > terms && IsBlank(last[-1])) --last;
  if (last == terms) return result; /* a keyword alone searches for nothing */
  for (i = 0; i < ENGINE_COUNT; ++i) {
    if (SameWordNoCase(word, (size_t)(end - word), kEngines[i].keyword)) {
      char* url = BuildUrl(kEngines[i].prefix, terms, (int)(last - terms));
      if (url) {
        OpenUrl(url);
        free(url);
      }
      result->action = KVX_ACTION_HANDLED;
      return result;
    }
  }
  return result;
}

int32_t KVX_PLUGIN_CALL UsesUtf8(void) {
  return 1;
}

void KVX_PLUGIN_CALL Load(void* consoleWindow) {
  (void)consoleWindow;
}

int32_t KVX_PLUGIN_CALL GetCount(void) {
  return ENGINE_COUNT;
}

const char* KVX_PLUGIN_CALL GetString(int32_t index) {
  return index >= 0 && index < ENGINE_COUNT ? kEngines[index].keyword : NULL;
}

void KVX_PLUGIN_CALL GetInfo(KvxPluginInfo* info) {
  info->name = "Web search";
  info->version = "1.0";
  info->description =
      "g terms: Google\rddg terms: DuckDuckGo\rwiki terms: Wikipedia\r"
      "An optional WebSearch.ini beside the plug-in names the browser ([WebSearch] Browser=).";
  info->author = "The Korvex developers";
  info->copyright = "Free to use and share";
  info->homepage = "";
}
