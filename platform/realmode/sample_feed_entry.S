# The sample feed's timer entry (sample_feed.h). Most calls send one frame of
# the ring to the device's ports and return, saving five registers and
# reaching everything through CS, which holds the data group. The call that
# ends a half of the ring also runs the refill for it: every register saved,
# DS and ES on the data group, a stack of its own, interrupts on, and not
# while a refill still runs. The call that completes 65536 timer clocks goes
# on to the chained entry.
        .code16
        .section .text.sample_feed, "ax"

        .set RING, SampleFeedState
        .set NEXT_BYTE, SampleFeedState + 2
        .set RING_MASK, SampleFeedState + 4
        .set HALF_MASK, SampleFeedState + 6
        .set TIMER_COUNT, SampleFeedState + 8
        .set CLOCKS, SampleFeedState + 10
        .set PORT_COUNT, SampleFeedState + 12
        .set REFILLING, SampleFeedState + 14
        .set PORTS, SampleFeedState + 16
        .set REFILL, SampleFeedState + 24
        .set CHAIN_TO, SampleFeedState + 28
        .set SAVED_SP, SampleFeedState + 32
        .set SAVED_SS, SampleFeedState + 36
        .set HALF_BYTES, SampleFeedState + 38
        .set STACK_BYTES, 2048
        .set WAIT_READS, 64

        .globl SampleFeedEntry
SampleFeedEntry:
        pushw %ax
        pushw %bx
        pushw %cx
        pushw %dx
        pushw %si
        movw %cs:NEXT_BYTE, %bx
        addw %cs:RING, %bx
        movw $PORTS, %si
        movw %cs:PORT_COUNT, %cx
        jcxz sent
        movw %cs:(%si), %dx
        testw %dx, %dx
        js dsp
send:   movw %cs:(%si), %dx
        movb %cs:(%bx), %al
        outb %al, %dx
        incw %bx
        addw $2, %si
        decw %cx
        jnz send
sent:   movw %cs:NEXT_BYTE, %ax
        addw $4, %ax
        andw %cs:RING_MASK, %ax
        movw %ax, %cs:NEXT_BYTE
        testw %cs:HALF_MASK, %ax
        jz half
clock:  movw %cs:TIMER_COUNT, %dx
        addw %dx, %cs:CLOCKS
        jc chain
        popw %si
        popw %dx
        popw %cx
        popw %bx
        popw %ax
        iret
chain:  popw %si
        popw %dx
        popw %cx
        popw %bx
        popw %ax
        ljmp *%cs:CHAIN_TO

# A Sound Blaster's DSP takes every byte of the frame at its write port,
# which reads with bit 7 set while the DSP is busy.
dsp:    andb $0x7F, %dh
dspByte:
        movb $WAIT_READS, %ah
1:      inb %dx, %al
        testb %al, %al
        js busy
        movb %cs:(%bx), %al
        outb %al, %dx
        incw %bx
        decw %cx
        jnz dspByte
        jmp sent
busy:   decb %ah
        jnz 1b
        movb %cs:(%bx), %al
        outb %al, %dx
        incw %bx
        decw %cx
        jnz dspByte
        jmp sent

half:   cmpw $0, %cs:REFILLING
        jne clock
        movw $1, %cs:REFILLING
        xorw %cs:HALF_BYTES, %ax
        shrw $2, %ax            # the first frame of the half just played
        pushal
        pushw %ds
        pushw %es
        pushw %fs
        pushw %gs
        movw %cs, %dx
        movw %dx, %ds
        movw %dx, %es
        movl %esp, SAVED_SP
        movw %ss, SAVED_SS
        movw %dx, %ss
        movl $SampleFeedStack + STACK_BYTES, %esp
        cld
        sti
        movzwl %ax, %eax
        pushl %eax
        calll *REFILL
        cli
        lssl %cs:SAVED_SP, %esp
        popw %gs
        popw %fs
        popw %es
        popw %ds
        popal
        movw $0, %cs:REFILLING
        jmp clock

        .section .note.GNU-stack, "", @progbits
