// Public-key token (see digest.h).
#include "utils/digest.h"

#include "eglib/glib.h"
#include "platform/commoncrypto.h"

// Hashes the key in a single pass; token needs room for 8 bytes.
extern "C" void vexa_digest_get_public_token(unsigned char* token, const unsigned char* pubkey, uint32_t len) {
  vexaeg_g_return_if_fail(token != NULL);
  unsigned char digest[CC_SHA1_DIGEST_LENGTH];
  CC_SHA1_CTX ctx;
  CC_SHA1_Init(&ctx);
  CC_SHA1_Update(&ctx, pubkey, len);
  CC_SHA1_Final(digest, &ctx);
  // With a 20-byte digest, token[0] takes digest[19] and token[7] takes digest[12].
  for (int i = 0; i < 8; ++i) token[i] = digest[CC_SHA1_DIGEST_LENGTH - 1 - i];
}
