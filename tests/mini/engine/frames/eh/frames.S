// Hand-written functions with known frames, registered by the tests as the
// code of managed methods (tests/mini/engine/frames/eh/frames.h gives their unwind steps and
// the offsets of their protected ranges). Every frame is push rbp; mov rbp,
// rsp, so the CFA is RBP + 16 once the prolog has run.
        .text

// frames_call3(fn, a, b, c): calls fn(a, b, c) from inside its protected
// range [frames_call3_try_start, frames_call3_try_end).
        .globl frames_call3, frames_call3_end, frames_call3_try_start, frames_call3_try_end
        .type frames_call3, @function
frames_call3:
        push %rbp
        mov %rsp, %rbp
        mov %rdi, %rax
        mov %rsi, %rdi
        mov %rdx, %rsi
        mov %rcx, %rdx
frames_call3_try_start:
        call *%rax
        nop
frames_call3_try_end:
        pop %rbp
        ret
// The catch handler of the protected call: keeps the exception (RAX) in
// frames_caught and returns to frames_call3's caller.
        .globl frames_call3_handler
frames_call3_handler:
        movq %rax, frames_caught(%rip)
        pop %rbp
        ret
frames_call3_end:
        .size frames_call3, .-frames_call3

// frames_load_0x10(): a load from address 0x10 (a null dereference).
        .globl frames_load_0x10, frames_load_0x10_end, frames_load_0x10_fault
        .type frames_load_0x10, @function
frames_load_0x10:
        push %rbp
        mov %rsp, %rbp
frames_load_0x10_fault:
        movq 0x10, %rax
        pop %rbp
        ret
frames_load_0x10_end:
        .size frames_load_0x10, .-frames_load_0x10

// frames_load_far(): a load from one byte past the first page.
        .globl frames_load_far, frames_load_far_end
        .type frames_load_far, @function
frames_load_far:
        push %rbp
        mov %rsp, %rbp
        movq 0x1001, %rax
        pop %rbp
        ret
frames_load_far_end:
        .size frames_load_far, .-frames_load_far

// frames_divide(a, b): a / b in 32 bits.
        .globl frames_divide, frames_divide_end
        .type frames_divide, @function
frames_divide:
        push %rbp
        mov %rsp, %rbp
        mov %edi, %eax
        cltd
        idivl %esi
        pop %rbp
        ret
frames_divide_end:
        .size frames_divide, .-frames_divide

// frames_lmf_call(fn, arg, lmf_addr): links a plain LMF record (previous,
// rbp, rsp at the call) into the chain at *lmf_addr, calls fn(arg), unlinks.
        .globl frames_lmf_call, frames_lmf_call_end
        .type frames_lmf_call, @function
frames_lmf_call:
        push %rbp
        mov %rsp, %rbp
        push %rbx
        sub $40, %rsp
        mov %rdx, %rbx
        mov (%rbx), %rax
        mov %rax, 0(%rsp)
        mov %rbp, 8(%rsp)
        mov %rsp, 16(%rsp)
        mov %rsp, (%rbx)
        mov %rdi, %rax
        mov %rsi, %rdi
        call *%rax
        mov 0(%rsp), %rax
        mov %rax, (%rbx)
        add $40, %rsp
        pop %rbx
        pop %rbp
        ret
frames_lmf_call_end:
        .size frames_lmf_call, .-frames_lmf_call

// frames_recurse(depth): calls itself without end (a stack overflow).
        .globl frames_recurse, frames_recurse_end
        .type frames_recurse, @function
frames_recurse:
        push %rbp
        mov %rsp, %rbp
        sub $64, %rsp
        call frames_recurse
        leave
        ret
frames_recurse_end:
        .size frames_recurse, .-frames_recurse

// frames_nest(depth, exc, throw_stub): calls itself depth times from inside
// its protected range [name_try_start, name_try_end), then throws exc through
// the stub. Two copies: the benchmarks register one with finally clauses.
        .macro NEST name
        .globl \name, \name\()_end, \name\()_try_start, \name\()_try_end
        .type \name, @function
\name:
        push %rbp
        mov %rsp, %rbp
        test %rdi, %rdi
        jz 1f
        dec %rdi
\name\()_try_start:
        call \name
        nop
\name\()_try_end:
        pop %rbp
        ret
1:
        mov %rsi, %rdi
        call *%rdx
        int3
\name\()_end:
        .size \name, .-\name
        .endm

        NEST frames_nest
        NEST frames_nest_finally

// A finally block that counts its runs in frames_finally_runs.
        .globl frames_counting_block
frames_counting_block:
        incq frames_finally_runs(%rip)
        ret

        .bss
        .globl frames_caught, frames_finally_runs
        .p2align 3
frames_caught:
        .quad 0
frames_finally_runs:
        .quad 0

        .section .note.GNU-stack,"",@progbits
