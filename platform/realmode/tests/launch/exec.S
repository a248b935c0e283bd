# What LAUNCH.EXE needs below C++: running a program with INT 21h AX = 4B00h,
# which on early DOS versions returns with every register lost, SS:SP too,
# and an entry for INT 33h that answers like a machine without a mouse driver.
        .code16
        .section .text.launch, "ax"

# uint16_t ExecProgram(const char* name, void* parameters): 0 or the DOS error.
        .globl ExecProgram
ExecProgram:
        pushal
        pushw %ds
        pushw %es
        pushw %fs
        pushw %gs
        movl 44(%esp), %edx
        movl 48(%esp), %ebx
        movw %sp, %cs:saved_sp
        movw %ss, %cs:saved_ss
        movw $0x4B00, %ax
        int $0x21
        cli
        movw %cs:saved_ss, %ss
        movw %cs:saved_sp, %sp
        sti
        jc 1f
        xorw %ax, %ax
1:      movw %ax, %cs:result
        popw %gs
        popw %fs
        popw %es
        popw %ds
        popal
        movzwl %cs:result, %eax
        retl

# Reset (AX = 0) comes back with AX = 0: no driver installed.
        .globl NoMouseDriver
NoMouseDriver:
        iret

        .section .bss.launch, "aw", @nobits
saved_sp: .skip 2
saved_ss: .skip 2
result:   .skip 2

        .section .note.GNU-stack, "", @progbits
