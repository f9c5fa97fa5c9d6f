// The bridge's Objective-C method implementations on x86-64. Each entry point
// loads its trampoline kind into r11 (a scratch register that carries no
// argument) and jumps to the common entry, which saves the System V argument
// registers into a TavrineCallState on its stack (runtime/bridge/call-state.h
// gives the offsets), calls tavrine_arch_trampoline with its address, and
// returns to the message's sender with rax, rdx, xmm0 and xmm1 loaded from the
// record's return slots.

        .text

        .globl tavrine_x86_64_common_trampoline
        .type tavrine_x86_64_common_trampoline, @function
        .p2align 4
tavrine_x86_64_common_trampoline:
        .cfi_startproc
        pushq %rbp
        .cfi_def_cfa_offset 16
        .cfi_offset %rbp, -16
        movq %rsp, %rbp
        .cfi_def_cfa_register %rbp
        // 208 bytes keep rsp 16-byte aligned: the return address and the
        // pushed rbp take 16 of an aligned caller's frame.
        subq $208, %rsp
        movq %r11, 0(%rsp)
        movq %rdi, 8(%rsp)
        movq %rsi, 16(%rsp)
        movq %rdx, 24(%rsp)
        movq %rcx, 32(%rsp)
        movq %r8, 40(%rsp)
        movq %r9, 48(%rsp)
        movq %rbp, 56(%rsp)
        movq %rdx, 72(%rsp)
        movaps %xmm0, 80(%rsp)
        movaps %xmm1, 96(%rsp)
        movaps %xmm2, 112(%rsp)
        movaps %xmm3, 128(%rsp)
        movaps %xmm4, 144(%rsp)
        movaps %xmm5, 160(%rsp)
        movaps %xmm6, 176(%rsp)
        movaps %xmm7, 192(%rsp)
        movq %rsp, %rdi
        call tavrine_arch_trampoline@PLT
        movq 64(%rsp), %rax
        movq 72(%rsp), %rdx
        movaps 80(%rsp), %xmm0
        movaps 96(%rsp), %xmm1
        movq %rbp, %rsp
        .cfi_def_cfa_register %rsp
        popq %rbp
        .cfi_def_cfa_offset 8
        .cfi_restore %rbp
        ret
        .cfi_endproc
        .size tavrine_x86_64_common_trampoline, . - tavrine_x86_64_common_trampoline

// An entry point: the kind into r11, then the common entry. The stack is as
// the sender left it, so the canonical frame address stays rsp + 8.
.macro TRAMPOLINE name, kind
        .globl \name
        .type \name, @function
        .p2align 4
\name:
        .cfi_startproc
        movl $\kind, %r11d
        jmp tavrine_x86_64_common_trampoline
        .cfi_endproc
        .size \name, . - \name
.endm

        TRAMPOLINE tavrine_trampoline, 0x00
        TRAMPOLINE tavrine_static_trampoline, 0x01
        TRAMPOLINE tavrine_ctor_trampoline, 0x02
        TRAMPOLINE tavrine_fpret_single_trampoline, 0x04
        TRAMPOLINE tavrine_static_fpret_single_trampoline, 0x05
        TRAMPOLINE tavrine_fpret_double_trampoline, 0x08
        TRAMPOLINE tavrine_static_fpret_double_trampoline, 0x09
        TRAMPOLINE tavrine_stret_trampoline, 0x10
        TRAMPOLINE tavrine_static_stret_trampoline, 0x11
        TRAMPOLINE tavrine_longret_trampoline, 0x20
        TRAMPOLINE tavrine_static_longret_trampoline, 0x21

        .section .note.GNU-stack, "", @progbits
