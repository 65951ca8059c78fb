/* Loaded into daisy-player by the talking book's end-to-end test (LD_PRELOAD), so that it runs on a
 * machine without a sound card and keeps its files in the test's own home: /proc/asound/cards is
 * read from $SHIM_CARDS, and the user's home folder is $HOME. Sound goes wherever the test's
 * ~/.asoundrc sends ALSA's default device. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char* redirected(const char* path) {
  const char* cards = getenv("SHIM_CARDS");
  return path && cards && strcmp(path, "/proc/asound/cards") == 0 ? cards : path;
}

FILE* fopen(const char* path, const char* mode) {
  static FILE* (*real)(const char*, const char*);
  if (!real) real = (FILE* (*)(const char*, const char*))dlsym(RTLD_NEXT, "fopen");
  return real(redirected(path), mode);
}

FILE* fopen64(const char* path, const char* mode) {
  static FILE* (*real)(const char*, const char*);
  if (!real) real = (FILE* (*)(const char*, const char*))dlsym(RTLD_NEXT, "fopen64");
  return real(redirected(path), mode);
}

int open(const char* path, int flags, ...) {
  static int (*real)(const char*, int, ...);
  if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
  va_list arguments;
  va_start(arguments, flags);
  int mode = va_arg(arguments, int);
  va_end(arguments);
  return real(redirected(path), flags, mode);
}

struct passwd* getpwuid(uid_t uid) {
  static struct passwd* (*real)(uid_t);
  if (!real) real = (struct passwd* (*)(uid_t))dlsym(RTLD_NEXT, "getpwuid");
  struct passwd* entry = real(uid);
  const char* home = getenv("HOME");
  if (entry && home) entry->pw_dir = (char*)home;
  return entry;
}
