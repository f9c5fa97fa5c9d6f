// Public-key token of an assembly name: the last 8 bytes of the key's SHA-1
// digest, in reverse order.
#pragma once

#include <stdint.h>

extern "C" {
void vexa_digest_get_public_token(unsigned char* token, const unsigned char* pubkey, uint32_t len);
}
