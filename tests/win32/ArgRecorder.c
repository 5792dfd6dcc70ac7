/* Stands in for a browser in tests: writes its arguments, one a line, to the file named by
 * KVX_RECORDER_LOG. The file appears complete, in one step. */
#include <windows.h>

#include <stdio.h>

int main(int argc, char** argv) {
  char path[MAX_PATH];
  char temp[MAX_PATH + 8];
  FILE* out;
  int i;
  DWORD n = GetEnvironmentVariableA("KVX_RECORDER_LOG", path, sizeof path);
  if (n == 0 || n >= sizeof path) return 1;
  snprintf(temp, sizeof temp, "%s.tmp", path);
  out = fopen(temp, "wb");
  if (!out) return 1;
  for (i = 1; i < argc; ++i) fprintf(out, "%s\n", argv[i]);
  fclose(out);
  return MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
