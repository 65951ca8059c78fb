/* The MBROLA-compatible diphone synthesizer: libmbrola.so, loaded at run time by the own
 * Portuguese engine and linked by the command `tarlambr`. It reads MBROLA phoneme lines
 * ("name duration [position pitch]*", ';' comments, '#' flush) and returns 16-bit mono samples
 * at the voice's rate (16000 Hz for "br4"). Nothing in it waits on a terminal or a sound card:
 * audio is produced while lines are written and taken out with read_MBR. */
#ifndef LIVRAUD_MBROLA_H
#define LIVRAUD_MBROLA_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define MBR_EXPORT __attribute__((visibility("default")))
#else
#define MBR_EXPORT
#endif

/* Error codes: every failing call returns one of these (negative) and records it for
 * lastError_MBR. */
enum {
  MBR_OK = 0,
  MBR_ERROR_DATABASE = -1,  /* the voice cannot be opened or is damaged */
  MBR_ERROR_NO_VOICE = -2,  /* no voice initialised */
  MBR_ERROR_LINE = -3,      /* a malformed phoneme line */
  MBR_ERROR_DIPHONE = -4,   /* a diphone the voice lacks, with errors not suppressed */
  MBR_ERROR_ARGUMENT = -5,  /* a null pointer, a bad size or an out-of-range value */
  MBR_ERROR_PARSER = -6     /* write_MBR while another phone source is installed */
};

/* Sample encodings of readtype_MBR. */
typedef enum { LIN16 = 0, LIN8 = 1, ULAW = 2, ALAW = 3 } AudioType;

/* One phone for a phone source: name, duration in ms and pitch points (position in percent
 * of the phone, pitch in Hz). */
typedef struct Phone Phone;

/* What a phone source answers when asked for the next phone. */
typedef enum { PHO_OK = 0, PHO_EOF = 1, PHO_FLUSH = 2, PHO_ERROR = -1 } StatePhone;

/* A phone source that replaces the text reader (setParser_MBR). next_phone stores a phone it
 * keeps owning and answers PHO_OK, or answers PHO_FLUSH (end of utterance), PHO_EOF (nothing more
 * for now) or PHO_ERROR. reset is called by reset_MBR, close by close_MBR; either may be null. */
typedef struct Parser {
  StatePhone (*next_phone)(struct Parser* self, Phone** phone);
  void (*reset)(struct Parser* self);
  void (*close)(struct Parser* self);
  void* data;
} Parser;

/* Opens a voice database; 0 on success, negative on failure. A voice already open is closed. */
MBR_EXPORT int init_MBR(char* database);
/* The same, with phoneme renaming ("old new old new ...": the input says new where the voice
 * says old) and cloning ("existing new ...": new is one more name of existing); either may be
 * null or empty. */
MBR_EXPORT int init_rename_MBR(char* database, char* rename, char* clone);
/* Phoneme lines; a line is read once its line feed arrives. Returns the number of characters
 * taken, or negative when a line was malformed or needs a missing diphone (the other lines are
 * still read). */
MBR_EXPORT int write_MBR(char* lines);
/* Ends the utterance: a pending partial line is read, and all audio becomes readable. */
MBR_EXPORT int flush_MBR(void);
/* Up to wanted 16-bit samples; the number stored (0 = nothing more for now), negative on error. */
MBR_EXPORT int read_MBR(short* buffer, int wanted);
/* The same in another encoding: LIN16 fills 2 bytes a sample, the others 1 (LIN8 unsigned). */
MBR_EXPORT int readtype_MBR(char* buffer, int wanted, AudioType type);
MBR_EXPORT void close_MBR(void);
/* Drops pending lines, phones and samples; the next phone starts a new utterance. */
MBR_EXPORT int reset_MBR(void);
MBR_EXPORT int lastError_MBR(void);
/* Copies the last error's text (truncated to length - 1 characters); returns its full length. */
MBR_EXPORT int lastErrorStr_MBR(char* buffer, int length);
/* Non-zero: a missing diphone is bridged instead of failing. */
MBR_EXPORT void setNoError_MBR(int no_error);
MBR_EXPORT int getNoError_MBR(void);
/* Output sampling rate: durations and pitch are counted at this rate, the voice's samples are
 * used as they are (a higher rate plays faster and higher on a device at the voice's rate). */
MBR_EXPORT void setFreq_MBR(int frequency);
MBR_EXPORT int getFreq_MBR(void);
MBR_EXPORT void setVolumeRatio_MBR(float ratio);
MBR_EXPORT float getVolumeRatio_MBR(void);
MBR_EXPORT void getVersion_MBR(char* text, int length);
/* Line index of the voice's description (0 name, 1 audio format, 2 origin, 3 inventory); copies
 * it and returns its full length, negative past the last line. */
MBR_EXPORT int getDatabaseInfo_MBR(char* text, int length, int index);
/* Installs a phone source (null: back to the text reader). */
MBR_EXPORT void setParser_MBR(Parser* parser);

MBR_EXPORT Phone* init_Phone(char* name, float duration);
/* Removes the pitch points. */
MBR_EXPORT void reset_Phone(Phone* phone);
MBR_EXPORT void close_Phone(Phone* phone);
MBR_EXPORT void appendf0_Phone(Phone* phone, float position, float hertz);

#ifdef __cplusplus
}
#endif

#endif
