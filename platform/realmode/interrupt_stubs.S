# Interrupt entries: each saves every register, puts DS and ES on the data
# group, switches to its own stack (the C++ code assumes SS = DS and a 16-bit
# ESP), runs its slot's handler with the direction flag clear and then either
# returns from the interrupt or, when the handler returned true, restores
# everything and far-jumps to the slot's chain target. A handler that enables
# interrupts can be entered again meanwhile: the inner call stays on the
# stack it finds, and only the outermost one switches stacks and back.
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
        incw InterruptEntrySlots + \n * SLOT_BYTES + 14
        cmpw $1, InterruptEntrySlots + \n * SLOT_BYTES + 14
        jne 2f
        movl %esp, InterruptEntrySlots + \n * SLOT_BYTES + 8
        movw %ss, InterruptEntrySlots + \n * SLOT_BYTES + 12
        movw %ax, %ss
        movl $InterruptEntryStacks + (\n + 1) * STACK_BYTES, %esp
2:      cld
        calll *InterruptEntrySlots + \n * SLOT_BYTES
        decw InterruptEntrySlots + \n * SLOT_BYTES + 14
        jnz 3f
        lssl %cs:InterruptEntrySlots + \n * SLOT_BYTES + 8, %esp
3:      testb %al, %al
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
