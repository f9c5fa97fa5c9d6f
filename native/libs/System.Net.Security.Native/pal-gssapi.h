// The entry points of "libSystem.Net.Security.Native": thin shims over the
// GSS-API for the managed Negotiate, Kerberos and NTLM authentication. Each
// makes one GSS call and returns its major status, with the minor status
// through the first argument. Credentials, names and contexts are the
// GSS-API's own handles.
#pragma once

#include <stdint.h>

#include <gssapi/gssapi.h>

#include "native/libs/Common/pal-export.h"
#include "native/libs/Common/pal-records.h"

// Package types as the managed side numbers them; any other value is SPNEGO.
enum PalGssPackageType : int32_t { PAL_GSS_NTLM = 1, PAL_GSS_KERBEROS = 2, PAL_GSS_NEGOTIATE = 0 };

// The flag an acceptor adds when the context was made with NTLM.
enum : uint32_t { PAL_GSS_NTLM_ACCEPT_FLAG = 0x2000 };

// The credential is for SPNEGO and takes no password, so it draws on what the host already holds
// for desiredName. Release it with NetSecurityNative_ReleaseCred.
PALEXPORT uint32_t NetSecurityNative_InitiateCredSpNego(uint32_t* minorStatus, gss_name_t desiredName,
                                                        gss_cred_id_t* outputCredHandle);
PALEXPORT uint32_t NetSecurityNative_InitiateCredWithPassword(uint32_t* minorStatus, int32_t packageType,
                                                              gss_name_t desiredName, char* password,
                                                              uint32_t passwordLen, gss_cred_id_t* outputCredHandle);
// The length counts bytes and leaves out any closing zero. The resulting name is released with
// NetSecurityNative_ReleaseName.
PALEXPORT uint32_t NetSecurityNative_ImportUserName(uint32_t* minorStatus, char* inputName, uint32_t inputNameLen,
                                                    gss_name_t* outputName);
// Accepts "service/host" as well as "service@host". The result serves as targetName in the
// InitSecContext calls.
PALEXPORT uint32_t NetSecurityNative_ImportPrincipalName(uint32_t* minorStatus, char* inputName,
                                                         uint32_t inputNameLen, gss_name_t* outputName);
// Takes a pointer to the handle, unlike the calls that merely use a credential.
PALEXPORT uint32_t NetSecurityNative_ReleaseCred(uint32_t* minorStatus, gss_cred_id_t* credHandle);
PALEXPORT uint32_t NetSecurityNative_ReleaseName(uint32_t* minorStatus, gss_name_t* inputName);
// The one release for every GssBufferRecord filled here: tokens, signatures and status texts. Pass
// the record's Data and Length, once for each filled record.
PALEXPORT void NetSecurityNative_ReleaseGssBuffer(void* buffer, uint64_t length);

// Start with an empty context handle and keep passing the same one. While the status is
// GSS_S_CONTINUE_NEEDED, send the output token to the peer and call again with its reply.
PALEXPORT uint32_t NetSecurityNative_InitSecContext(uint32_t* minorStatus, gss_cred_id_t claimantCredHandle,
                                                    gss_ctx_id_t* contextHandle, int32_t packageType,
                                                    gss_name_t targetName, uint32_t reqFlags, uint8_t* inputBytes,
                                                    uint32_t inputLength, GssBufferRecord* outBuffer,
                                                    uint32_t* retFlags, int32_t* isNtlmUsed);
// Same steps as NetSecurityNative_InitSecContext, with channel bindings added. Passing null
// bindings makes the two equal. The bytes are placed in the bindings as application data, with no
// addresses.
PALEXPORT uint32_t NetSecurityNative_InitSecContextEx(uint32_t* minorStatus, gss_cred_id_t claimantCredHandle,
                                                      gss_ctx_id_t* contextHandle, int32_t packageType,
                                                      uint8_t* channelBindings, int32_t channelBindingsLength,
                                                      gss_name_t targetName, uint32_t reqFlags, uint8_t* inputBytes,
                                                      uint32_t inputLength, GssBufferRecord* outBuffer,
                                                      uint32_t* retFlags, int32_t* isNtlmUsed);
// isNtlmUsed is 1 only when the library names NTLM itself as the mechanism, and retFlags then also
// carries PAL_GSS_NTLM_ACCEPT_FLAG.
PALEXPORT uint32_t NetSecurityNative_AcceptSecContext(uint32_t* minorStatus, gss_cred_id_t acceptorCredHandle,
                                                      gss_ctx_id_t* contextHandle, uint8_t* inputBytes,
                                                      uint32_t inputLength, GssBufferRecord* outBuffer,
                                                      uint32_t* retFlags, int32_t* isNtlmUsed);
// Also needed after a failed handshake that left a context behind.
PALEXPORT uint32_t NetSecurityNative_DeleteSecContext(uint32_t* minorStatus, gss_ctx_id_t* contextHandle);

// Lengths are signed here, unlike the token lengths of the handshake calls, and a negative one is
// refused.
PALEXPORT uint32_t NetSecurityNative_GetMic(uint32_t* minorStatus, gss_ctx_id_t contextHandle, uint8_t* inputBytes,
                                            int32_t inputLength, GssBufferRecord* outBuffer);
// Success is the GSS_S_COMPLETE status, not a nonzero result as in a boolean call.
PALEXPORT uint32_t NetSecurityNative_VerifyMic(uint32_t* minorStatus, gss_ctx_id_t contextHandle, uint8_t* inputBytes,
                                               int32_t inputLength, uint8_t* tokenBytes, int32_t tokenLength);
// Use this for the value that came back through minorStatus and
// NetSecurityNative_DisplayMajorStatus for the returned status. Swapping them gives the wrong
// text.
PALEXPORT uint32_t NetSecurityNative_DisplayMinorStatus(uint32_t* minorStatus, uint32_t statusValue,
                                                        GssBufferRecord* outBuffer);
PALEXPORT uint32_t NetSecurityNative_DisplayMajorStatus(uint32_t* minorStatus, uint32_t statusValue,
                                                        GssBufferRecord* outBuffer);
// Returns 1 or 0 rather than a GSS status; a failed query also counts as 0.
PALEXPORT int32_t NetSecurityNative_IsNtlmInstalled(void);
PALEXPORT int32_t NetSecurityNative_EnsureGssInitialized(void);
