// The exception-catching message sends on x86-64. Each of the four stubs has
// the calling convention of the send it replaces: it saves r12, the six
// general-purpose argument registers, rax (the vector-register count of a
// variadic call) and xmm0-xmm7 in a 208-byte frame below its frame pointer,
// and calls tavrine_catch_sends_forward (catch-sends.cpp) with the frame
// pointer and its kind. That function computes the frame length and calls
// the forwarder below inside a C++ try block; the forwarder copies the
// caller's stack arguments, reloads the registers and calls the real send,
// and stores the send's result registers back into the stub's frame, from
// where the stub returns them.
//
// Frame, relative to the stub's rbp: r12 at -8; rdi, rsi, rdx, rcx, r8, r9
// at -16 ... -56; rax at -64; xmm0 ... xmm7 at -80 ... -192 (16 each). After
// the call the result registers are at: rax -16, rdx -24, xmm0 -80, xmm1 -96.

        .text

.macro CATCHING_SEND name, kind
        .globl \name
        .type \name, @function
        .p2align 4
\name:
        .cfi_startproc
        pushq %rbp
        .cfi_def_cfa_offset 16
        .cfi_offset %rbp, -16
        movq %rsp, %rbp
        .cfi_def_cfa_register %rbp
        subq $208, %rsp
        movq %r12, -8(%rbp)
        .cfi_offset %r12, -24
        movq %rdi, -16(%rbp)
        movq %rsi, -24(%rbp)
        movq %rdx, -32(%rbp)
        movq %rcx, -40(%rbp)
        movq %r8, -48(%rbp)
        movq %r9, -56(%rbp)
        movq %rax, -64(%rbp)
        movaps %xmm0, -80(%rbp)
        movaps %xmm1, -96(%rbp)
        movaps %xmm2, -112(%rbp)
        movaps %xmm3, -128(%rbp)
        movaps %xmm4, -144(%rbp)
        movaps %xmm5, -160(%rbp)
        movaps %xmm6, -176(%rbp)
        movaps %xmm7, -192(%rbp)
        movq %rbp, %rdi
        movl $\kind, %esi
        call tavrine_catch_sends_forward@PLT
        movq -16(%rbp), %rax
        movq -24(%rbp), %rdx
        movaps -80(%rbp), %xmm0
        movaps -96(%rbp), %xmm1
        movq -8(%rbp), %r12
        movq %rbp, %rsp
        .cfi_def_cfa_register %rsp
        popq %rbp
        .cfi_def_cfa_offset 8
        .cfi_restore %rbp
        .cfi_restore %r12
        ret
        .cfi_endproc
        .size \name, . - \name
.endm

        CATCHING_SEND tavrine_dyn_objc_msgSend, 0
        CATCHING_SEND tavrine_dyn_objc_msgSendSuper, 1
        CATCHING_SEND tavrine_dyn_objc_msgSend_stret, 2
        CATCHING_SEND tavrine_dyn_objc_msgSendSuper_stret, 3

// tavrine_catch_sends_call(frame, target, length): `frame` is a stub's frame
// pointer, `length` (a multiple of 16) the bytes of the stub's caller's stack
// arguments to copy (they begin at frame + 16). Copies them to the top of a
// new area of the stack, 8 bytes at a time from the highest address down,
// reloads the argument registers from the frame, calls `target` and stores
// its result registers into the frame.
        .globl tavrine_catch_sends_call
        .type tavrine_catch_sends_call, @function
        .p2align 4
tavrine_catch_sends_call:
        .cfi_startproc
        pushq %rbp
        .cfi_def_cfa_offset 16
        .cfi_offset %rbp, -16
        movq %rsp, %rbp
        .cfi_def_cfa_register %rbp
        pushq %r12
        .cfi_offset %r12, -24
        pushq %rbx
        .cfi_offset %rbx, -32
        movq %rdi, %rbx
        movq %rdx, %r12
        movq %rsi, %r11
        subq %r12, %rsp
        movq %r12, %rcx
        testq %rcx, %rcx
        jz 2f
1:
        subq $8, %rcx
        movq 16(%rbx,%rcx), %rax
        movq %rax, (%rsp,%rcx)
        jnz 1b
2:
        movq -16(%rbx), %rdi
        movq -24(%rbx), %rsi
        movq -32(%rbx), %rdx
        movq -40(%rbx), %rcx
        movq -48(%rbx), %r8
        movq -56(%rbx), %r9
        movq -64(%rbx), %rax
        movaps -80(%rbx), %xmm0
        movaps -96(%rbx), %xmm1
        movaps -112(%rbx), %xmm2
        movaps -128(%rbx), %xmm3
        movaps -144(%rbx), %xmm4
        movaps -160(%rbx), %xmm5
        movaps -176(%rbx), %xmm6
        movaps -192(%rbx), %xmm7
        call *%r11
        movq %rax, -16(%rbx)
        movq %rdx, -24(%rbx)
        movaps %xmm0, -80(%rbx)
        movaps %xmm1, -96(%rbx)
        leaq -16(%rbp), %rsp
        popq %rbx
        .cfi_restore %rbx
        popq %r12
        .cfi_restore %r12
        popq %rbp
        .cfi_def_cfa %rsp, 8
        .cfi_restore %rbp
        ret
        .cfi_endproc
        .size tavrine_catch_sends_call, . - tavrine_catch_sends_call

        .section .note.GNU-stack, "", @progbits
