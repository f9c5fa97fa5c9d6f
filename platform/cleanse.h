// Wiping secrets: every temporary copy of key material, a passphrase or a
// password, and every digest, MAC and cipher state, is overwritten before its
// memory is freed. The count of wipes lets tests see that wiping happens.
#pragma once

#include <stddef.h>

void vexa_cleanse(void* memory, size_t length);
unsigned long vexa_cleanse_count();
