/* A plug-in for the host's tests: it appends each call it receives to the file named by the
 * environment variable KVX_PLUGIN_LOG, as "<id> <call> <argument>".
 *
 * It claims a line whose first word holds its id before a ":", with the action after it
 * ("AB:2 x" is claimed by A and by B with action 2; "C x" by C with action 1). For action 2 the
 * new text is "<id>:" and the line, with characters 2 to 4 selected.
 * A line "tell <text>" is sent to the console window as WM_COPYDATA before the reply is made,
 * as a plug-in asking the launcher for something (its own unload, say) would.
 * Built several times: PLUGIN_ID names it; NO_RUN leaves out RunString, NO_LOAD leaves out Load;
 * UTF8 declares UTF-8 (UsesUtf8), and its second fixed string then ends in a Cyrillic word. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "KorvexPlugin.h"

static void Record(const char* call, const char* argument) {
  char path[MAX_PATH];
  char entry[1024];
  DWORD n = GetEnvironmentVariableA("KVX_PLUGIN_LOG", path, sizeof path);
  HANDLE file;
  DWORD written;
  int length;
  if (n == 0 || n >= sizeof path) return;
  length = snprintf(entry, sizeof entry, "%s %s%s%s\n", PLUGIN_ID, call, argument ? " " : "",
                    argument ? argument : "");
  if (length < 0) return;
  if (length >= (int)sizeof entry) length = (int)sizeof entry - 1;
  file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  WriteFile(file, entry, (DWORD)length, &written, NULL);
  CloseHandle(file);
}

static HWND g_console;

#ifndef NO_LOAD
void KVX_PLUGIN_CALL Load(void* consoleWindow) {
  char window[32];
  g_console = (HWND)consoleWindow;
  snprintf(window, sizeof window, "%p", consoleWindow);
  Record("Load", window);
}
#endif

void KVX_PLUGIN_CALL Unload(void) {
  Record("Unload", NULL);
}

static char g_version[32];

void KVX_PLUGIN_CALL GetInfo(KvxPluginInfo* info) {
  /* A fresh load starts the counter again: the version tells which load answered. */
  static int calls = 0;
  Record("GetInfo", NULL);
  snprintf(g_version, sizeof g_version, "call %d", ++calls);
  info->name = "Recorder " PLUGIN_ID;
  info->version = g_version;
  info->description = "line one\rline two";
  info->author = NULL;
}

#ifdef UTF8
int32_t KVX_PLUGIN_CALL UsesUtf8(void) {
  return 1;
}
#endif

static char g_fixed[2][32];

int32_t KVX_PLUGIN_CALL GetCount(void) {
  Record("GetCount", NULL);
  return 2;
}

const char* KVX_PLUGIN_CALL GetString(int32_t index) {
  if (index < 0 || index > 1) return NULL;
  snprintf(g_fixed[index], sizeof g_fixed[index], "%s-fixed%d", PLUGIN_ID, (int)index);
#ifdef UTF8
  if (index == 1) strcat(g_fixed[index], "-\xD0\xB7\xD0\xB0\xD0\xBF\xD1\x83\xD1\x81\xD0\xBA");
#endif
  return g_fixed[index];
}

static char g_completion[256];

int32_t KVX_PLUGIN_CALL GetCountET(const char* text) {
  Record("GetCountET", text);
  snprintf(g_completion, sizeof g_completion, "%s-%s", text, PLUGIN_ID);
  return 1;
}

const char* KVX_PLUGIN_CALL GetStringET(int32_t index) {
  return index == 0 ? g_completion : NULL;
}

void KVX_PLUGIN_CALL Reread(void) {
  Record("Reread", NULL);
}

#ifndef NO_RUN
static char g_text[1024];

KvxRunResult* KVX_PLUGIN_CALL RunString(KvxRunResult* result, const char* line) {
  const char* colon = strchr(line, ':');
  const char* blank = strchr(line, ' ');
  const char* id;
  Record("RunString", line);
  result->action = KVX_ACTION_NOT_HANDLED;
  if (strncmp(line, "tell ", 5) == 0 && g_console) {
    COPYDATASTRUCT data;
    data.dwData = 0;
    data.cbData = (DWORD)strlen(line + 5);
    data.lpData = (void*)(line + 5);
    SendMessageA(g_console, WM_COPYDATA, 0, (LPARAM)&data);
    Record("told", NULL);
    snprintf(g_text, sizeof g_text, "%s told", PLUGIN_ID);
    result->action = KVX_ACTION_REPLACE_TEXT;
    result->text = g_text;
    return result;
  }
  if (!colon || (blank && blank < colon)) colon = blank ? blank : line + strlen(line);
  for (id = line; id < colon; ++id) {
    if (*id == PLUGIN_ID[0]) {
      result->action = *colon == ':' ? atoi(colon + 1) : KVX_ACTION_HANDLED;
      if (*colon == ':' && result->action == 0) result->action = KVX_ACTION_HANDLED;
      snprintf(g_text, sizeof g_text, "%s:%s", PLUGIN_ID, line);
      result->text = g_text;
      result->selStart = 2;
      result->selLength = 3;
      break;
    }
  }
  return result;
}
#endif
