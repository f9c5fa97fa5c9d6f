// The message sends. Each probes the receiver's class cache with r10 and r11
// only, so every argument register and rax (the vector-register count of a
// variadic call) reach the implementation unchanged; a hit jumps to it. A
// miss builds a frame that saves the argument registers, asks
// vexa_objc_lookup_slow for the implementation (it fills the cache, or raises
// the unrecognised-selector exception, which unwinds through the frame by
// its call-frame information), restores them and jumps.
//
// Cache layout: byte mask at 0 (slots - 1, times 16), then 16-byte slots of
// (selector, implementation) from offset 16. Selectors are 16-byte aligned,
// so selector & mask is the byte offset of the home slot.

#define CLASS_CACHE 16
#define CLASS_OF_SUPER 8
#define CACHE_SLOTS 16

        .text

// Probes the cache in r10 for the selector in \sel; jumps to \hit with the
// slot's byte offset in r11, or to \miss.
.macro PROBE sel, hit, miss
        mov     \sel, %r11
1:      and     (%r10), %r11
        cmp     CACHE_SLOTS(%r10,%r11), \sel
        je      \hit
        cmpq    $0, CACHE_SLOTS(%r10,%r11)
        je      \miss
        add     $16, %r11
        jmp     1b
.endm

// The slow path, with the class in r10: saves rdi-r9, rax and xmm0-xmm7,
// calls vexa_objc_lookup_slow(receiver, class, selector), restores, runs
// \fixup (a super send puts the receiver in place of the objc_super
// record) and jumps to the answer.
.macro SLOW receiver, sel, fixup
        push    %rbp
        .cfi_adjust_cfa_offset 8
        .cfi_rel_offset %rbp, 0
        mov     %rsp, %rbp
        .cfi_def_cfa_register %rbp
        sub     $192, %rsp
        movdqa  %xmm0, 0(%rsp)
        movdqa  %xmm1, 16(%rsp)
        movdqa  %xmm2, 32(%rsp)
        movdqa  %xmm3, 48(%rsp)
        movdqa  %xmm4, 64(%rsp)
        movdqa  %xmm5, 80(%rsp)
        movdqa  %xmm6, 96(%rsp)
        movdqa  %xmm7, 112(%rsp)
        mov     %rdi, 128(%rsp)
        mov     %rsi, 136(%rsp)
        mov     %rdx, 144(%rsp)
        mov     %rcx, 152(%rsp)
        mov     %r8, 160(%rsp)
        mov     %r9, 168(%rsp)
        mov     %rax, 176(%rsp)
        mov     \receiver, %rdi
        mov     \sel, %rdx
        mov     %r10, %rsi
        call    vexa_objc_lookup_slow@PLT
        mov     %rax, %r11
        movdqa  0(%rsp), %xmm0
        movdqa  16(%rsp), %xmm1
        movdqa  32(%rsp), %xmm2
        movdqa  48(%rsp), %xmm3
        movdqa  64(%rsp), %xmm4
        movdqa  80(%rsp), %xmm5
        movdqa  96(%rsp), %xmm6
        movdqa  112(%rsp), %xmm7
        mov     128(%rsp), %rdi
        mov     136(%rsp), %rsi
        mov     144(%rsp), %rdx
        mov     152(%rsp), %rcx
        mov     160(%rsp), %r8
        mov     168(%rsp), %r9
        mov     176(%rsp), %rax
        mov     %rbp, %rsp
        pop     %rbp
        .cfi_def_cfa %rsp, 8
        .cfi_same_value %rbp
        \fixup
        jmp     *%r11
.endm

.macro BEGIN name
        .globl  \name
        .type   \name, @function
        .p2align 4
\name:
        .cfi_startproc
.endm

.macro END name
        .cfi_endproc
        .size   \name, . - \name
.endm

// One send: \receiver and \sel are the registers the receiver (or the
// objc_super record, when \super is 1) and the selector arrive in; \stret
// is 1 for the forms that return through a result address in rdi.
.macro SEND name, receiver, sel, super, stret
BEGIN \name
.if \super
        cmpq    $0, (\receiver)
        je      .L\name\()_nil
        mov     CLASS_OF_SUPER(\receiver), %r10
.else
        test    \receiver, \receiver
        jz      .L\name\()_nil
        mov     (\receiver), %r10
.endif
        mov     CLASS_CACHE(%r10), %r10
        PROBE   \sel, .L\name\()_hit, .L\name\()_miss
.L\name\()_hit:
.if \super
        mov     CACHE_SLOTS+8(%r10,%r11), %r11
        mov     (\receiver), \receiver
        jmp     *%r11
.else
        jmp     *CACHE_SLOTS+8(%r10,%r11)
.endif
.L\name\()_nil:
.if \stret
        mov     %rdi, %rax
.else
        xor     %eax, %eax
        xor     %edx, %edx
        pxor    %xmm0, %xmm0
        pxor    %xmm1, %xmm1
.endif
        ret
.L\name\()_miss:
.if \super
        mov     CLASS_OF_SUPER(\receiver), %r10
        SLOW    (\receiver), \sel, "mov (\receiver), \receiver"
.else
        mov     (\receiver), %r10
        SLOW    \receiver, \sel,
.endif
END \name
.endm

// id objc_msgSend(id receiver, SEL sel, ...)
SEND objc_msgSend, %rdi, %rsi, 0, 0
// id objc_msgSendSuper(struct objc_super* super, SEL sel, ...): the method of
// super->super_class, sent to super->receiver.
SEND objc_msgSendSuper, %rdi, %rsi, 1, 0
// void objc_msgSend_stret(void* result, id receiver, SEL sel, ...)
SEND objc_msgSend_stret, %rsi, %rdx, 0, 1
// void objc_msgSendSuper_stret(void* result, struct objc_super* super, SEL sel, ...)
SEND objc_msgSendSuper_stret, %rsi, %rdx, 1, 1

        .section .note.GNU-stack, "", @progbits
