// GSS-API shims for Negotiate, Kerberos and NTLM.
//
// The managed side cannot build GSS buffers, mechanism choices or channel
// bindings itself; each entry point builds them around the caller's bytes
// (no copy: the GSS call reads them before returning) and makes one GSS call.
// An output token is handed over in a record with the layout of the GSS
// buffer descriptor and released by NetSecurityNative_ReleaseGssBuffer.
//
// A negative length from the caller is refused with a GSS status rather than
// read as a huge size.
#include "native/libs/System.Net.Security.Native/pal-gssapi.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <gssapi/gssapi_ext.h>

namespace {

// These three checks stop the build if GssBufferRecord and the GSS descriptor differ in size or
// field place. The managed side reads the record by layout, so a difference would show up only at
// run time, as wrong lengths or pointers.
static_assert(sizeof(GssBufferRecord) == sizeof(gss_buffer_desc));
static_assert(offsetof(GssBufferRecord, Length) == offsetof(gss_buffer_desc, length));
static_assert(offsetof(GssBufferRecord, Data) == offsetof(gss_buffer_desc, value));

// Mechanism identifiers (DER bodies of their object identifiers).
char kKerberosOidBytes[] = "\x2a\x86\x48\x86\xf7\x12\x01\x02\x02";          // 1.2.840.113554.1.2.2
// The arrays are not const because the elements member of gss_OID_desc is a plain void pointer.
char kSpnegoOidBytes[] = "\x2b\x06\x01\x05\x05\x02";                        // 1.3.6.1.5.5.2
char kNtlmOidBytes[] = "\x2b\x06\x01\x04\x01\x82\x37\x02\x02\x0a";          // 1.3.6.1.4.1.311.2.2.10
// The 1 taken from sizeof is the literal's closing zero, which is not part of the identifier. The
// Kerberos array holds 10 bytes, so its length is 9; counting the zero would make it match no
// mechanism.
gss_OID_desc kKerberosOid = {sizeof kKerberosOidBytes - 1, kKerberosOidBytes};
gss_OID_desc kSpnegoOid = {sizeof kSpnegoOidBytes - 1, kSpnegoOidBytes};
gss_OID_desc kNtlmOid = {sizeof kNtlmOidBytes - 1, kNtlmOidBytes};

// Name types (RFC 2744), built here rather than read from the GSS library's
// exported objects: a data object cannot be bound at its first use the way a
// function is, and the library compares name types by value.
char kUserNameOidBytes[] = "\x2a\x86\x48\x86\xf7\x12\x01\x02\x01\x01";         // 1.2.840.113554.1.2.1.1
char kHostBasedServiceOidBytes[] = "\x2a\x86\x48\x86\xf7\x12\x01\x02\x01\x04";  // 1.2.840.113554.1.2.1.4
// As with the mechanisms, the descriptor points at a static array, so both live as long as the
// library and are not released.
gss_OID_desc kUserNameOid = {sizeof kUserNameOidBytes - 1, kUserNameOidBytes};
gss_OID_desc kHostBasedServiceOid = {sizeof kHostBasedServiceOidBytes - 1, kHostBasedServiceOidBytes};

// Lengths are compared first, so memcmp stays inside both arrays: Kerberos (9 bytes) against NTLM
// (10) is settled without reading either. A null identifier equals nothing, not even another null,
// so a mechanism the library left unset counts as no match.
bool same_oid(const gss_OID_desc* a, const gss_OID_desc* b) {
  return a != nullptr && b != nullptr && a->length == b->length && memcmp(a->elements, b->elements, a->length) == 0;
}

// The result points at one of the static descriptors above; callers lend it to the GSS library and
// must not free it.
gss_OID mechanism_for(int32_t packageType) {
  switch (packageType) {
    case PAL_GSS_NTLM: return &kNtlmOid;
    case PAL_GSS_KERBEROS: return &kKerberosOid;
    default: return &kSpnegoOid;
  }
}

// The arguments run bytes then length, while the descriptor holds length first. The result only
// borrows the memory, so it must not go to gss_release_buffer unless the library itself allocated
// the bytes.
gss_buffer_desc buffer_of(void* bytes, size_t length) { return gss_buffer_desc{length, bytes}; }

// Only the pointer moves, so the record becomes the sole holder of the library's allocation.
// Callers start from an empty buffer and copy whatever the status is, so a call that makes no
// output leaves length 0 and a null pointer, not stale values.
void copy_out(const gss_buffer_desc& buffer, GssBufferRecord* record) {
  record->Length = buffer.length;
  record->Data = static_cast<uint8_t*>(buffer.value);
}

// Both name entry points end here and differ only in the type they pass. The length is explicit,
// so the bytes need no closing zero.
uint32_t import_name(uint32_t* minorStatus, char* bytes, size_t length, gss_OID type, gss_name_t* outputName) {
  gss_buffer_desc name = buffer_of(bytes, length);
  return gss_import_name(minorStatus, &name, type, outputName);
}

// statusType tells the library whether statusValue is a GSS status or a mechanism's own code; the
// same number reads differently under each.
uint32_t display_status(uint32_t* minorStatus, uint32_t statusValue, int statusType, GssBufferRecord* outBuffer) {
  // Zero asks for the first message of the status. The context is not handed back, so each call
  // yields one message.
  OM_uint32 messageContext = 0;
  gss_buffer_desc text = GSS_C_EMPTY_BUFFER;
  uint32_t major = gss_display_status(minorStatus, statusValue, statusType, GSS_C_NO_OID, &messageContext, &text);
  copy_out(text, outBuffer);
  return major;
}

// One step of the initiator's handshake. The library creates the context on the first call and
// updates it through contextHandle, so the caller passes the same handle each time, with the
// peer's latest token as input, until the status no longer asks for another step.
uint32_t init_sec_context(uint32_t* minorStatus, gss_cred_id_t claimantCredHandle, gss_ctx_id_t* contextHandle,
                          int32_t packageType, gss_channel_bindings_t bindings, gss_name_t targetName,
                          uint32_t reqFlags, uint8_t* inputBytes, uint32_t inputLength, GssBufferRecord* outBuffer,
                          uint32_t* retFlags, int32_t* isNtlmUsed) {
  gss_buffer_desc input = buffer_of(inputBytes, inputLength);
  gss_buffer_desc output = GSS_C_EMPTY_BUFFER;
  // Filled in by the library with the mechanism really in use, which under SPNEGO can differ from
  // the one requested. The NTLM answer below is 0 only for a finished context that settled on
  // Kerberos; while the handshake is still running it is 1.
  gss_OID actualMechanism = GSS_C_NO_OID;
  // The 0 after the flags asks for the default lifetime, and the last null declines the remaining
  // lifetime.
  uint32_t major = gss_init_sec_context(minorStatus, claimantCredHandle, contextHandle, targetName,
                                        mechanism_for(packageType), reqFlags, 0, bindings, &input, &actualMechanism,
                                        &output, retFlags, nullptr);
  *isNtlmUsed = packageType != PAL_GSS_NTLM && major == GSS_S_COMPLETE && same_oid(actualMechanism, &kKerberosOid)
                    ? 0
                    : 1;
  // Copied on failure too, since a failed step can still produce a token meant for the peer.
  copy_out(output, outBuffer);
  return major;
}

}  // namespace

PALEXPORT uint32_t NetSecurityNative_InitiateCredSpNego(uint32_t* minorStatus, gss_name_t desiredName,
                                                        gss_cred_id_t* outputCredHandle) {
  // The set can live on the stack because the library needs it only during the call; its one
  // element is static.
  gss_OID_set_desc spnegoOnly = {1, &kSpnegoOid};
  // GSS_C_INITIATE makes the credential usable for starting contexts, not for accepting them. The
  // trailing nulls decline the granted mechanisms and lifetime.
  return gss_acquire_cred(minorStatus, desiredName, 0, &spnegoOnly, GSS_C_INITIATE, outputCredHandle, nullptr,
                          nullptr);
}

// The password credential is acquired for the package's own mechanism: on
// this GSS-API "no mechanisms named" means Kerberos alone for a password
// credential, so an NTLM or Negotiate credential would otherwise lose the
// password. SPNEGO acquires it for every mechanism it can negotiate.
PALEXPORT uint32_t NetSecurityNative_InitiateCredWithPassword(uint32_t* minorStatus, int32_t packageType,
                                                              gss_name_t desiredName, char* password,
                                                              uint32_t passwordLen, gss_cred_id_t* outputCredHandle) {
  gss_buffer_desc secret = buffer_of(password, passwordLen);
  // A one-element set that borrows the static descriptor, so there is nothing to release
  // afterwards.
  gss_OID_set_desc mechanisms = {1, mechanism_for(packageType)};
  return gss_acquire_cred_with_password(minorStatus, desiredName, &secret, 0, &mechanisms, GSS_C_INITIATE,
                                        outputCredHandle, nullptr, nullptr);
}

PALEXPORT uint32_t NetSecurityNative_ImportUserName(uint32_t* minorStatus, char* inputName, uint32_t inputNameLen,
                                                    gss_name_t* outputName) {
  return import_name(minorStatus, inputName, inputNameLen, &kUserNameOid, outputName);
}

// "service/host" is the managed form of the host-based service name
// "service@host"; only the first slash separates the two.
PALEXPORT uint32_t NetSecurityNative_ImportPrincipalName(uint32_t* minorStatus, char* inputName,
                                                         uint32_t inputNameLen, gss_name_t* outputName) {
  // The search is bounded by the length because the name need not end in a zero.
  char* slash = static_cast<char*>(memchr(inputName, '/', inputNameLen));
  // Without a slash the name goes through unchanged, so one already written "service@host" works
  // too.
  if (slash == nullptr)
    return import_name(minorStatus, inputName, inputNameLen, &kHostBasedServiceOid, outputName);
  // The change is made in a copy so that the caller's bytes stay as they were. One character
  // replaces another, so the length is the same and no room for a closing zero is needed.
  char* copy = static_cast<char*>(malloc(inputNameLen));
  if (copy == nullptr) {
    *minorStatus = 0;
    // Running out of memory is reported as a bad name, with minor status 0.
    return GSS_S_BAD_NAME;
  }
  memcpy(copy, inputName, inputNameLen);
  // For "HTTP/web01" the offset is 4, giving "HTTP@web01"; "HTTP/a/b" becomes "HTTP@a/b", its
  // second slash kept.
  copy[slash - inputName] = '@';
  uint32_t major = import_name(minorStatus, copy, inputNameLen, &kHostBasedServiceOid, outputName);
  // The copy can go whether or not the import worked, as the library has finished reading it.
  free(copy);
  return major;
}

// Takes the address of the handle, so that the library can clear the caller's handle after the
// release.
PALEXPORT uint32_t NetSecurityNative_ReleaseCred(uint32_t* minorStatus, gss_cred_id_t* credHandle) {
  return gss_release_cred(minorStatus, credHandle);
}

PALEXPORT uint32_t NetSecurityNative_ReleaseName(uint32_t* minorStatus, gss_name_t* inputName) {
  return gss_release_name(minorStatus, inputName);
}

// Rebuilds a descriptor from the two record fields, because the library frees through a
// descriptor. Pass only memory that came from an output record, never the caller's own buffers.
PALEXPORT void NetSecurityNative_ReleaseGssBuffer(void* buffer, uint64_t length) {
  OM_uint32 minor;
  gss_buffer_desc descriptor = buffer_of(buffer, length);
  // This clears only the local descriptor. The caller's record keeps its old pointer, so it must
  // not be released a second time.
  gss_release_buffer(&minor, &descriptor);
}

PALEXPORT uint32_t NetSecurityNative_InitSecContext(uint32_t* minorStatus, gss_cred_id_t claimantCredHandle,
                                                    gss_ctx_id_t* contextHandle, int32_t packageType,
                                                    gss_name_t targetName, uint32_t reqFlags, uint8_t* inputBytes,
                                                    uint32_t inputLength, GssBufferRecord* outBuffer,
                                                    uint32_t* retFlags, int32_t* isNtlmUsed) {
  return init_sec_context(minorStatus, claimantCredHandle, contextHandle, packageType, GSS_C_NO_CHANNEL_BINDINGS,
                          targetName, reqFlags, inputBytes, inputLength, outBuffer, retFlags, isNtlmUsed);
}

PALEXPORT uint32_t NetSecurityNative_InitSecContextEx(uint32_t* minorStatus, gss_cred_id_t claimantCredHandle,
                                                      gss_ctx_id_t* contextHandle, int32_t packageType,
                                                      uint8_t* channelBindings, int32_t channelBindingsLength,
                                                      gss_name_t targetName, uint32_t reqFlags, uint8_t* inputBytes,
                                                      uint32_t inputLength, GssBufferRecord* outBuffer,
                                                      uint32_t* retFlags, int32_t* isNtlmUsed) {
  // Zeroed, so both address buffers are empty and only the fields set below carry anything.
  gss_channel_bindings_struct bindings{};
  gss_channel_bindings_t usedBindings = GSS_C_NO_CHANNEL_BINDINGS;
  // A null pointer means no bindings, and the length is then not looked at: null with -1 goes on,
  // while a real pointer with -1 is refused.
  if (channelBindings != nullptr) {
    if (channelBindingsLength < 0) {
      *minorStatus = 0;
      // Returns before any GSS call, so the context, the output record, the flags and isNtlmUsed
      // are left as they were.
      return GSS_S_CALL_INACCESSIBLE_READ;
    }
    bindings.initiator_addrtype = GSS_C_AF_UNSPEC;
    bindings.acceptor_addrtype = GSS_C_AF_UNSPEC;
    bindings.application_data = buffer_of(channelBindings, static_cast<size_t>(channelBindingsLength));
    // Points into this stack frame, which is enough because init_sec_context finishes with it
    // before this function returns.
    usedBindings = &bindings;
  }
  return init_sec_context(minorStatus, claimantCredHandle, contextHandle, packageType, usedBindings, targetName,
                          reqFlags, inputBytes, inputLength, outBuffer, retFlags, isNtlmUsed);
}

// The acceptor's counterpart of init_sec_context, with the same repeated calls on one context
// handle.
PALEXPORT uint32_t NetSecurityNative_AcceptSecContext(uint32_t* minorStatus, gss_cred_id_t acceptorCredHandle,
                                                      gss_ctx_id_t* contextHandle, uint8_t* inputBytes,
                                                      uint32_t inputLength, GssBufferRecord* outBuffer,
                                                      uint32_t* retFlags, int32_t* isNtlmUsed) {
  gss_buffer_desc input = buffer_of(inputBytes, inputLength);
  gss_buffer_desc output = GSS_C_EMPTY_BUFFER;
  gss_OID mechanism = GSS_C_NO_OID;
  // The library takes the context before the credential, the reverse of this function's own order.
  // The nulls decline the peer's name, the lifetime and any delegated credential.
  uint32_t major = gss_accept_sec_context(minorStatus, contextHandle, acceptorCredHandle, &input,
                                          GSS_C_NO_CHANNEL_BINDINGS, nullptr, &mechanism, &output, retFlags, nullptr,
                                          nullptr);
  *isNtlmUsed = same_oid(mechanism, &kNtlmOid) ? 1 : 0;
  // Added after the call because the library writes retFlags during it; setting the bit earlier
  // would lose it.
  if (*isNtlmUsed)
    *retFlags |= PAL_GSS_NTLM_ACCEPT_FLAG;
  copy_out(output, outBuffer);
  return major;
}

PALEXPORT uint32_t NetSecurityNative_DeleteSecContext(uint32_t* minorStatus, gss_ctx_id_t* contextHandle) {
  // No buffer is offered for a closing token, so there is nothing to send to the peer.
  return gss_delete_sec_context(minorStatus, contextHandle, GSS_C_NO_BUFFER);
}

PALEXPORT uint32_t NetSecurityNative_GetMic(uint32_t* minorStatus, gss_ctx_id_t contextHandle, uint8_t* inputBytes,
                                            int32_t inputLength, GssBufferRecord* outBuffer) {
  // Checked before the cast: -1 as a size_t would be the largest possible size, and the library
  // would read far past the message.
  if (inputLength < 0) {
    *minorStatus = 0;
    return GSS_S_CALL_INACCESSIBLE_READ;
  }
  gss_buffer_desc message = buffer_of(inputBytes, static_cast<size_t>(inputLength));
  gss_buffer_desc token = GSS_C_EMPTY_BUFFER;
  uint32_t major = gss_get_mic(minorStatus, contextHandle, GSS_C_QOP_DEFAULT, &message, &token);
  // The signature belongs to the GSS library, so the caller must release it after use.
  copy_out(token, outBuffer);
  return major;
}

PALEXPORT uint32_t NetSecurityNative_VerifyMic(uint32_t* minorStatus, gss_ctx_id_t contextHandle, uint8_t* inputBytes,
                                               int32_t inputLength, uint8_t* tokenBytes, int32_t tokenLength) {
  // Either length alone is enough to refuse the call, before any byte is read.
  if (inputLength < 0 || tokenLength < 0) {
    *minorStatus = 0;
    return GSS_S_CALL_INACCESSIBLE_READ;
  }
  gss_buffer_desc message = buffer_of(inputBytes, static_cast<size_t>(inputLength));
  gss_buffer_desc token = buffer_of(tokenBytes, static_cast<size_t>(tokenLength));
  // The answer is the status itself: the signature matches only if it is GSS_S_COMPLETE. The null
  // declines the quality of protection used.
  return gss_verify_mic(minorStatus, contextHandle, &message, &token, nullptr);
}

PALEXPORT uint32_t NetSecurityNative_DisplayMinorStatus(uint32_t* minorStatus, uint32_t statusValue,
                                                        GssBufferRecord* outBuffer) {
  return display_status(minorStatus, statusValue, GSS_C_MECH_CODE, outBuffer);
}

PALEXPORT uint32_t NetSecurityNative_DisplayMajorStatus(uint32_t* minorStatus, uint32_t statusValue,
                                                        GssBufferRecord* outBuffer) {
  return display_status(minorStatus, statusValue, GSS_C_GSS_CODE, outBuffer);
}

PALEXPORT int32_t NetSecurityNative_IsNtlmInstalled(void) {
  OM_uint32 minor;
  gss_OID_set mechanisms = GSS_C_NO_OID_SET;
  // On failure no set was handed over, so this early return has nothing to release.
  if (GSS_ERROR(gss_indicate_mechs(&minor, &mechanisms)) || mechanisms == GSS_C_NO_OID_SET)
    return 0;
  int32_t found = 0;
  // Stops at the first match, so found stays 1 and later entries cannot overwrite it.
  for (size_t i = 0; i < mechanisms->count && !found; ++i)
    found = same_oid(&mechanisms->elements[i], &kNtlmOid);
  // The set was allocated by the library. found is a plain number, so it outlives the set.
  gss_release_oid_set(&minor, &mechanisms);
  return found;
}

// Makes no GSS call and sets up no state, so no other entry point depends on it having run first.
PALEXPORT int32_t NetSecurityNative_EnsureGssInitialized(void) { return 0; }
