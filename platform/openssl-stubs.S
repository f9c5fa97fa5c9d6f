// One entry per OpenSSL function the stand-ins call (openssl-functions.def),
// under the function's own name but hidden, so that no library loaded later
// binds to it. An entry jumps through its slot; an empty slot sends it to the
// binder, which saves every argument register and rax (the vector-register
// count of a variadic call), asks vexa_openssl_bind for the function (it
// loads the library once and fills the slot), restores them and jumps, so the
// function sees the call as made to it.

        .bss
        .balign 8
        .globl  vexa_openssl_slots
        .hidden vexa_openssl_slots
vexa_openssl_slots:
#define VEXA_OPENSSL_CRYPTO(name) slot_##name: .zero 8;
#define VEXA_OPENSSL_SSL(name) slot_##name: .zero 8;
#include "openssl-functions.def"
#undef VEXA_OPENSSL_CRYPTO
#undef VEXA_OPENSSL_SSL

        .text
#define ENTRY(name)                                  \
        .globl  name;                                \
        .hidden name;                                \
        .type   name, @function;                     \
        .p2align 4;                                  \
name:   .cfi_startproc;                              \
        endbr64;                                     \
        mov     slot_##name(%rip), %r11;             \
        test    %r11, %r11;                          \
        jz      1f;                                  \
        jmp     *%r11;                               \
1:      lea     slot_##name(%rip), %r11;             \
        jmp     openssl_bind_and_jump;               \
        .cfi_endproc;                                \
        .size   name, . - name;
#define VEXA_OPENSSL_CRYPTO(name) ENTRY(name)
#define VEXA_OPENSSL_SSL(name) ENTRY(name)
#include "openssl-functions.def"

// Entered by a jump with the caller's return address on top (rsp = 8 mod
// 16) and the slot's address in r11.
        .p2align 4
        .type   openssl_bind_and_jump, @function
openssl_bind_and_jump:
        .cfi_startproc
        push    %rbp
        .cfi_adjust_cfa_offset 8
        .cfi_rel_offset %rbp, 0
        mov     %rsp, %rbp
        .cfi_def_cfa_register %rbp
        push    %rdi
        push    %rsi
        push    %rdx
        push    %rcx
        push    %r8
        push    %r9
        push    %rax
        push    %r11
        sub     $128, %rsp
        movdqu  %xmm0, 0(%rsp)
        movdqu  %xmm1, 16(%rsp)
        movdqu  %xmm2, 32(%rsp)
        movdqu  %xmm3, 48(%rsp)
        movdqu  %xmm4, 64(%rsp)
        movdqu  %xmm5, 80(%rsp)
        movdqu  %xmm6, 96(%rsp)
        movdqu  %xmm7, 112(%rsp)
        mov     %r11, %rdi
        call    vexa_openssl_bind
        mov     %rax, 128(%rsp)
        movdqu  0(%rsp), %xmm0
        movdqu  16(%rsp), %xmm1
        movdqu  32(%rsp), %xmm2
        movdqu  48(%rsp), %xmm3
        movdqu  64(%rsp), %xmm4
        movdqu  80(%rsp), %xmm5
        movdqu  96(%rsp), %xmm6
        movdqu  112(%rsp), %xmm7
        add     $128, %rsp
        pop     %r11
        pop     %rax
        pop     %r9
        pop     %r8
        pop     %rcx
        pop     %rdx
        pop     %rsi
        pop     %rdi
        pop     %rbp
        .cfi_def_cfa %rsp, 8
        jmp     *%r11
        .cfi_endproc
        .size   openssl_bind_and_jump, . - openssl_bind_and_jump

        .section .note.GNU-stack, "", @progbits
