// The path of a first call through a lazily bound entry (lazy-entry.inc):
// saves every argument register and rax (the vector-register count of a
// variadic call), asks vexa_lazy_bind for the function (it loads the library
// once and fills the slot), restores them and jumps, so the function sees
// the call as made to it.

// Entered by a jump with the caller's return address on top (rsp = 8 mod
// 16) and the slot's address in r11.
        .text
        .globl  vexa_lazy_bind_and_jump
        .hidden vexa_lazy_bind_and_jump
        .p2align 4
        .type   vexa_lazy_bind_and_jump, @function
vexa_lazy_bind_and_jump:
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
        call    vexa_lazy_bind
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
        .size   vexa_lazy_bind_and_jump, . - vexa_lazy_bind_and_jump

        .section .note.GNU-stack, "", @progbits
