# Interrupt entries: each saves every register, puts DS and ES on the data
# group, switches to its own stack (the C++ code assumes SS = DS and a 16-bit
# ESP), runs its slot's handler with the direction flag clear and then either
# returns from the interrupt or, when the handler returned true, restores
# everything and far-jumps to the slot's chain target.
        .code16
        .section .text.interrupt_stubs, "ax"

        .set SLOT_BYTES, 16
        .set STACK_BYTES, 2048

        .macro STUB n
        pushal
        pushw %ds
        pushw %es
        pushw %fs
        pushw %gs
        movw %cs, %ax
        movw %ax, %ds
        movw %ax, %es
        movl %esp, InterruptEntrySlots + \n * SLOT_BYTES + 8
        movw %ss, InterruptEntrySlots + \n * SLOT_BYTES + 12
        movw %ax, %ss
        movl $InterruptEntryStacks + (\n + 1) * STACK_BYTES, %esp
        cld
        calll *InterruptEntrySlots + \n * SLOT_BYTES
        lssl %cs:InterruptEntrySlots + \n * SLOT_BYTES + 8, %esp
        testb %al, %al
        popw %gs
        popw %fs
        popw %es
        popw %ds
        popal
        jnz 1f
        iret
1:      ljmp *%cs:InterruptEntrySlots + \n * SLOT_BYTES + 4
        .endm

        .globl InterruptEntryStubs
InterruptEntryStubs:
        STUB 0
stub_end:
        STUB 1

        .section .rodata.interrupt_stubs, "a"
        .globl InterruptEntryStubBytes
InterruptEntryStubBytes:
        .word stub_end - InterruptEntryStubs

        .section .note.GNU-stack, "", @progbits
