/* A plug-in that answers what no plug-in should, for the host's tests. Built once per kind of
 * answer, chosen by ANSWERS: NULLS (null pointers everywhere, counts below zero), EMPTY (empty
 * texts), HUGE (texts of a megabyte, counts and selections far out of range). It claims a line
 * whose first word is its name, replacing the console text with its answer. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "KorvexPlugin.h"

#define NULLS 1
#define EMPTY 2
#define HUGE_TEXT 3

static char* g_text;

static const char* Answer(void) {
#if ANSWERS == NULLS
  return NULL;
#elif ANSWERS == EMPTY
  return "";
#else
  return g_text;
#endif
}

void KVX_PLUGIN_CALL Load(void* consoleWindow) {
  (void)consoleWindow;
#if ANSWERS == HUGE_TEXT
  g_text = (char*)malloc(1 << 20);
  if (g_text) {
    memset(g_text, 'h', (1 << 20) - 1);
    g_text[(1 << 20) - 1] = 0;
  }
#endif
}

void KVX_PLUGIN_CALL Unload(void) {
  free(g_text);
  g_text = NULL;
}

void KVX_PLUGIN_CALL GetInfo(KvxPluginInfo* info) {
  info->name = Answer();
  info->version = Answer();
  info->description = Answer();
  info->author = Answer();
  info->copyright = Answer();
  info->homepage = Answer();
}

int32_t KVX_PLUGIN_CALL GetCount(void) {
  return ANSWERS == NULLS ? -3 : 2;
}

const char* KVX_PLUGIN_CALL GetString(int32_t index) {
  (void)index;
  return Answer();
}

int32_t KVX_PLUGIN_CALL GetCountET(const char* text) {
  (void)text;
  return ANSWERS == HUGE_TEXT ? 0x7FFFFFFF : 3;
}

const char* KVX_PLUGIN_CALL GetStringET(int32_t index) {
  (void)index;
  return Answer();
}

KvxRunResult* KVX_PLUGIN_CALL RunString(KvxRunResult* result, const char* line) {
  const char* name = ANSWERS == NULLS ? "nulls" : ANSWERS == EMPTY ? "empty" : "huge";
  const size_t n = strlen(name);
  result->action = KVX_ACTION_NOT_HANDLED;
  if (line && strncmp(line, name, n) == 0 && (line[n] == ' ' || line[n] == 0)) {
    result->action = KVX_ACTION_REPLACE_TEXT;
    result->text = Answer();
    result->selStart = ANSWERS == EMPTY ? 5 : -7;
    result->selLength = 0x7FFFFFFF;
  }
  return result;
}
