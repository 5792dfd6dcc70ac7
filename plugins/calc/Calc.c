/* Calculator plug-in: "= 2*(3+4)" becomes "14" in the console, selected, ready to be copied or
 * typed over. Lines that do not parse as an arithmetic expression are left to others. */
#include <float.h>
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "KorvexPlugin.h"

/* Deep enough for any expression typed by hand; a guard against a line of brackets
 * exhausting the stack. */
#define MAX_DEPTH 64

typedef struct Parser {
  const char* p;
  int depth;
  int ok;
} Parser;

static double ParseSum(Parser* ps);

static void SkipBlanks(Parser* ps) {
  while (*ps->p == ' ' || *ps->p == '\t') ++ps->p;
}

static double Fail(Parser* ps) {
  ps->ok = 0;
  return 0.0;
}

/* Decimal numbers only ("12", "1.5", ".5", "3."), with "." or "," as the decimal mark. The text
 * goes to strtod with the C library's own decimal mark put in, so the value is correctly rounded
 * (a result typed back in gives itself) whatever the process's locale. */
static double ParseNumber(Parser* ps) {
  char text[512];
  size_t n = 0;
  int digits = 0;
  int mark = 0;
  for (;; ++ps->p) {
    const char c = *ps->p;
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if ((c == '.' || c == ',') && !mark) {
      mark = 1;
    } else {
      break;
    }
    if (n + 1 >= sizeof text) return Fail(ps); /* longer than any number typed by hand */
    text[n++] = (c == '.' || c == ',') ? localeconv()->decimal_point[0] : c;
  }
  text[n] = '\0';
  return digits ? strtod(text, NULL) : Fail(ps);
}

static double ParseUnary(Parser* ps);

static double ParsePrimary(Parser* ps) {
  SkipBlanks(ps);
  if (*ps->p == '(') {
    double value;
    if (++ps->depth > MAX_DEPTH) return Fail(ps);
    ++ps->p;
    value = ParseSum(ps);
    SkipBlanks(ps);
    if (*ps->p != ')') return Fail(ps);
    ++ps->p;
    --ps->depth;
    return value;
  }
  return ParseNumber(ps);
}

/* "^" binds tighter than a leading sign and to the right: -2^2 = -4, 2^3^2 = 512. */
static double ParsePower(Parser* ps) {
  double base = ParsePrimary(ps);
  SkipBlanks(ps);
  if (ps->ok && *ps->p == '^') {
    double exponent;
    if (++ps->depth > MAX_DEPTH) return Fail(ps);
    ++ps->p;
    exponent = ParseUnary(ps);
    --ps->depth;
    return pow(base, exponent);
  }
  return base;
}

static double ParseUnary(Parser* ps) {
  SkipBlanks(ps);
  if (*ps->p == '-' || *ps->p == '+') {
    const int negative = *ps->p == '-';
    double value;
    if (++ps->depth > MAX_DEPTH) return Fail(ps);
    ++ps->p;
    value = ParseUnary(ps);
    --ps->depth;
    return negative ? -value : value;
  }
  return ParsePower(ps);
}

static double ParseProduct(Parser* ps) {
  double value = ParseUnary(ps);
  for (;;) {
    char op;
    double right;
    SkipBlanks(ps);
    op = *ps->p;
    if (!ps->ok || (op != '*' && op != '/' && op != '%')) return value;
    ++ps->p;
    right = ParseUnary(ps);
    if (op == '*') {
      value *= right;
    } else if (right == 0.0) {
      return Fail(ps);
    } else {
      value = op == '/' ? value / right : fmod(value, right);
    }
  }
}

static double ParseSum(Parser* ps) {
  double value = ParseProduct(ps);
  for (;;) {
    char op;
    SkipBlanks(ps);
    op = *ps->p;
    if (!ps->ok || (op != '+' && op != '-')) return value;
    ++ps->p;
    value = op == '+' ? value + ParseProduct(ps) : value - ParseProduct(ps);
  }
}

static char g_result[64];

KvxRunResult* KVX_PLUGIN_CALL RunString(KvxRunResult* result, const char* line) {
  Parser ps;
  double value;
  result->action = KVX_ACTION_NOT_HANDLED;
  if (!line) return result;
  while (*line == ' ' || *line == '\t') ++line;
  if (*line != '=') return result;
  ps.p = line + 1;
  ps.depth = 0;
  ps.ok = 1;
  value = ParseSum(&ps);
  SkipBlanks(&ps);
  if (!ps.ok || *ps.p != '\0' || !(fabs(value) <= DBL_MAX)) return result; /* inf, nan */
  if (value == 0.0) value = 0.0;                                           /* no "-0" */
  if (fabs(value) < 1e15 && value == floor(value)) {
    snprintf(g_result, sizeof g_result, "%.0f", value);
  } else {
    snprintf(g_result, sizeof g_result, "%.15g", value);
  }
  result->action = KVX_ACTION_REPLACE_TEXT;
  result->text = g_result;
  result->selStart = 0;
  result->selLength = (int32_t)strlen(g_result);
  return result;
}

/* Its texts are ASCII, which UTF-8 is too: it declares UTF-8, so no line is converted for it and
 * a line in any script reaches it as typed (and is no expression). */
int32_t KVX_PLUGIN_CALL UsesUtf8(void) {
  return 1;
}

void KVX_PLUGIN_CALL Load(void* consoleWindow) {
  (void)consoleWindow;
}

void KVX_PLUGIN_CALL GetInfo(KvxPluginInfo* info) {
  info->name = "Calculator";
  info->version = "1.0";
  info->description =
      "Type = and an expression, such as = 2*(3+4), and press Enter:\r"
      "the line becomes its result, selected.\r"
      "Operators: + - * / % ^ and brackets.";
  info->author = "The Korvex developers";
  info->copyright = "Free to use and share";
  info->homepage = "";
}
