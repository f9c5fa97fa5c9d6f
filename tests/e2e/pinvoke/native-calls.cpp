// The native side of the platform-invoke programs: small C functions whose
// results show whether each argument arrived in the form its marshalling
// asks for (a 4-byte BOOL, a VARIANT_BOOL, UTF-8 and UTF-16 text, errno).
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern "C" {

int64_t e2e_sum(int32_t a, int64_t b, int8_t c, uint16_t d) { return a + b + c + d; }

double e2e_scale(double x, float y, int32_t n) { return x * y * n; }

// A bool that crosses as a C int: anything but 0 or 1 shows a wrong widening.
int32_t e2e_not(int32_t value) { return value == 0 ? 1 : value == 1 ? 0 : 100 + value; }

// A one-byte bool by reference: the callee sees the value, writes its negation.
void e2e_flip_byte(uint8_t* value) { *value = *value ? 0 : 1; }

// A VARIANT_BOOL by reference: true is -1 on the native side.
int32_t e2e_flip_variant(int16_t* value) {
  int32_t seen = *value;
  *value = *value == -1 ? 0 : -1;
  return seen;
}

int32_t e2e_utf8_length(const char* text) { return text ? (int32_t)strlen(text) : -1; }

int32_t e2e_utf16_length(const uint16_t* text) {
  if (!text) return -1;
  int32_t n = 0;
  while (text[n]) n++;
  return n;
}

uint16_t e2e_upper(uint16_t c) { return c >= 'a' && c <= 'z' ? (uint16_t)(c - 'a' + 'A') : c; }

// Heap text the caller frees.
char* e2e_greeting(void) {
  const char text[] = "gr\xc3\xbc\xc3\x9f dich";  // "grüß dich"
  char* copy = (char*)malloc(sizeof text);
  memcpy(copy, text, sizeof text);
  return copy;
}

void e2e_fill(char** out) {
  const char text[] = "filled";
  *out = (char*)malloc(sizeof text);
  memcpy(*out, text, sizeof text);
}

void e2e_set_errno(int32_t value) { errno = value; }

}  // extern "C"

extern "C" {

// Upper-cases a UTF-16 string in the buffer it was given.
void e2e_upper_in_place(uint16_t** text) {
  for (uint16_t* p = *text; p && *p; p++) *p = e2e_upper(*p);
}

}  // extern "C"

extern "C" {

// Function pointers handed to managed code, which calls them with `calli`.
void* e2e_function(int32_t which) {
  switch (which) {
    case 0: return reinterpret_cast<void*>(&e2e_sum);
    case 1: return reinterpret_cast<void*>(&e2e_utf8_length);
    default: return nullptr;
  }
}

}  // extern "C"

// Structures, classes, arrays, callbacks and text buffers.
struct Pair {
  int32_t a;
  double b;
};

struct Named {
  char* name;
  int32_t n;
};

struct Box {
  int32_t w;
  int32_t h;
};

extern "C" {

double e2e_pair_sum(Pair p) { return p.a + p.b; }

Pair e2e_make_pair(int32_t a, double b) { return Pair{a, b}; }

// Reads the UTF-8 name, answers in the structure and replaces the name.
int32_t e2e_rename(Named* named) {
  int32_t length = (int32_t)strlen(named->name);
  named->n = length * 10;
  free(named->name);
  const char text[] = "renamed";
  named->name = (char*)malloc(sizeof text);
  memcpy(named->name, text, sizeof text);
  return length;
}

void e2e_grow(Box* box) {
  box->w *= 2;
  box->h *= 3;
}

int32_t e2e_apply(int32_t (*f)(int32_t), int32_t x) { return f(x) + 1; }

// Hands back a buffer of its own, taken with malloc, of four squares.
void e2e_squares(int32_t** out, int32_t* n) {
  *n = 4;
  *out = (int32_t*)malloc(4 * sizeof(int32_t));
  for (int32_t i = 0; i < 4; i++) (*out)[i] = (i + 1) * (i + 1);
}

// Writes into the caller's storage and reports more elements than it holds.
void e2e_claim_more(int32_t** out, int32_t* n) {
  (*out)[0] = 11;
  *n = 1000;
}

int64_t e2e_array_sum(int32_t* xs, int32_t n) {
  int64_t sum = 0;
  for (int32_t i = 0; i < n; i++) sum += xs[i];
  if (n > 0) xs[0] = -1;
  return sum;
}

int32_t e2e_strings_length(char** texts) {
  int32_t total = 0;
  for (; *texts; texts++) total += (int32_t)strlen(*texts);
  return total;
}

void e2e_write_text(char* buffer) { strcpy(buffer, "written"); }

}  // extern "C"

extern "C" {

// Leaves the buffer pointer it was given as it is (null).
void e2e_leave_alone(void**) {}

}  // extern "C"

extern "C" {

// A structure with a string field, by value.
int32_t e2e_named_value(Named named) { return (int32_t)strlen(named.name) * 100 + named.n; }

}  // extern "C"

extern "C" {

// A structure with a string field as the result (the text stays with the callee).
Named e2e_make_named(int32_t n) {
  static char text[] = "made";
  return Named{text, n};
}

}  // extern "C"

// Two bools and an int: 12 bytes native, 8 managed.
struct Flags {
  int32_t a;
  int32_t b;
  int32_t c;
};

extern "C" {

int32_t e2e_flags_value(Flags f) { return f.a * 100 + f.b * 10 + f.c; }

}  // extern "C"

extern "C" {

// A C BOOL that is true but not 1, and one that is false.
int32_t e2e_bool_256(void) { return 256; }
int32_t e2e_bool_0(void) { return 0; }

// Dates cross as OLE automation dates (days since 1899-12-30).
double e2e_date_echo(double oadate) { return oadate; }
void e2e_date_next_day(double* oadate) { *oadate += 1.0; }
// An [Out]-only date: answers whether it arrived as 0, then writes noon of 1900-01-01.
int32_t e2e_date_noon(double* oadate) {
  int32_t zero = *oadate == 0.0;
  *oadate = 2.5;
  return zero;
}

// A native caller of a managed function pointer taking and returning a
// SafeHandle, which crosses as its handle (pinvoke/reverse-types).
intptr_t e2e_call_handle(intptr_t (*f)(intptr_t), intptr_t handle) { return f(handle); }

}  // extern "C"
