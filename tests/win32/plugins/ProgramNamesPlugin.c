/* A plug-in that offers program names as a catalog of installed programs would: for a typed text,
 * through GetCountET, the names whose letters hold the typed letters in order (blanks aside, in
 * any letter case). It claims a line that is one of its names and appends "run <name>" to the file
 * named by the environment variable KVX_PLUGIN_LOG. */
#include <windows.h>

#include <ctype.h>
#include <string.h>

#include "KorvexPlugin.h"

static const char* const kNames[] = {"Report Builder", "Zeta Common Tool", "Visual Studio Code"};
#define NAME_COUNT (sizeof kNames / sizeof kNames[0])

static const char* g_found[NAME_COUNT];
static char g_log[MAX_PATH];

void KVX_PLUGIN_CALL Load(void* consoleWindow) {
  DWORD n;
  (void)consoleWindow;
  /* Read at load: the tests name the file only while the program starts. */
  n = GetEnvironmentVariableA("KVX_PLUGIN_LOG", g_log, sizeof g_log);
  if (n == 0 || n >= sizeof g_log) g_log[0] = 0;
}

static int LettersInOrder(const char* typed, const char* name) {
  for (; *typed; ++typed) {
    if (*typed == ' ') continue;
    while (*name && tolower((unsigned char)*name) != tolower((unsigned char)*typed)) ++name;
    if (!*name) return 0;
    ++name;
  }
  return 1;
}

int32_t KVX_PLUGIN_CALL GetCountET(const char* text) {
  int32_t count = 0;
  size_t i;
  for (i = 0; i < NAME_COUNT; ++i) {
    if (text && *text && LettersInOrder(text, kNames[i])) g_found[count++] = kNames[i];
  }
  return count;
}

const char* KVX_PLUGIN_CALL GetStringET(int32_t index) {
  return index >= 0 && index < (int32_t)NAME_COUNT ? g_found[index] : NULL;
}

KvxRunResult* KVX_PLUGIN_CALL RunString(KvxRunResult* result, const char* line) {
  size_t i;
  result->action = KVX_ACTION_NOT_HANDLED;
  for (i = 0; i < NAME_COUNT; ++i) {
    HANDLE file;
    DWORD written;
    if (lstrcmpiA(line, kNames[i]) != 0) continue;
    result->action = KVX_ACTION_HANDLED;
    if (!g_log[0]) break;
    file = CreateFileA(g_log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) break;
    WriteFile(file, "run ", 4, &written, NULL);
    WriteFile(file, kNames[i], (DWORD)strlen(kNames[i]), &written, NULL);
    WriteFile(file, "\n", 1, &written, NULL);
    CloseHandle(file);
    break;
  }
  return result;
}
