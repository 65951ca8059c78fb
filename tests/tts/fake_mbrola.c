/* A synthesizer library with the 23 entry points whose output is known in advance: the voice
 * file holds a number of samples N and, optionally, a phoneme name; every utterance gives N
 * samples counting up from 1 after flush_MBR, at most 1000 per read. Lines of that phoneme are
 * refused, and so is everything once the voice is closed. Built once more without
 * appendf0_Phone, a library the engine must refuse. */
#include <stdio.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static int samples_per_utterance = -1;
static int pending = 0;
static int next_value = 1;
static char refused[8 + 2];

EXPORT int init_MBR(char* database) {
  FILE* file = fopen(database, "r");
  if (!file) return -1;
  int ok = fscanf(file, "%d", &samples_per_utterance) == 1;
  refused[0] = 0;
  if (ok && fscanf(file, "%8s", refused) == 1) strcat(refused, " ");
  fclose(file);
  return ok ? 0 : -1;
}
EXPORT int init_rename_MBR(char* database, char* rename, char* clone) { return init_MBR(database); }
EXPORT int write_MBR(char* lines) {
  if (samples_per_utterance < 0) return -2;
  return refused[0] && strncmp(lines, refused, strlen(refused)) == 0 ? -3 : (int)strlen(lines);
}
EXPORT int flush_MBR(void) {
  pending = samples_per_utterance;
  return 0;
}
EXPORT int read_MBR(short* buffer, int wanted) {
  int n = pending < wanted ? pending : wanted;
  if (n > 1000) n = 1000;
  for (int i = 0; i < n; ++i) buffer[i] = (short)(next_value++ & 0x7fff);
  pending -= n;
  return n;
}
EXPORT int readtype_MBR(char* buffer, int wanted, int type) { return 0; }
EXPORT void close_MBR(void) { samples_per_utterance = -1; }
EXPORT int reset_MBR(void) {
  pending = 0;
  next_value = 1;
  return 0;
}
EXPORT int lastError_MBR(void) { return 0; }
EXPORT int lastErrorStr_MBR(char* buffer, int length) { return 0; }
EXPORT void setNoError_MBR(int no_error) {}
EXPORT int getNoError_MBR(void) { return 0; }
EXPORT void setFreq_MBR(int frequency) {}
EXPORT int getFreq_MBR(void) { return 16000; }
EXPORT void setVolumeRatio_MBR(float ratio) {}
EXPORT float getVolumeRatio_MBR(void) { return 1.0f; }
EXPORT void getVersion_MBR(char* text, int length) {}
EXPORT int getDatabaseInfo_MBR(char* text, int length, int index) { return 0; }
EXPORT void setParser_MBR(void* parser) {}
EXPORT void* init_Phone(char* name, float duration) { return 0; }
EXPORT void reset_Phone(void* phone) {}
EXPORT void close_Phone(void* phone) {}
#ifndef WITHOUT_APPENDF0
EXPORT void appendf0_Phone(void* phone, float position, float hertz) {}
#endif
