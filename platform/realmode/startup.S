# Program start. DOS enters with CS on the data group (the header's CS), SS:SP
# at its stack top and DS = ES = the program segment prefix. The C++ code
# needs DS = ES = SS, ESP with a clear high half, the direction flag clear,
# a zeroed .bss and its constructors run; main's value is the exit status.
        .code16
        .section .dos_start, "ax"
        .globl _start
_start:
        movw %cs, %ax
        movw %ax, %ds
        movw %ax, %es
        movzwl %sp, %esp
        cld

        movw $__bss_start, %di
        movw $__bss_end, %cx
        subw %di, %cx
        xorb %al, %al
        rep stosb

        movw $__init_array_start, %si
1:      cmpw $__init_array_end, %si
        jae 2f
        calll *(%si)
        addw $4, %si
        jmp 1b

2:      calll main
        movb $0x4C, %ah
        int $0x21

        .section .note.GNU-stack, "", @progbits
