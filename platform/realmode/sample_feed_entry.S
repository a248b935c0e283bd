# The sample feed's timer entries (sample_feed.h), one for each way of
# sending a frame. Most calls send one frame of the ring to the device's
# ports and return, saving three registers and reaching everything through
# CS, which holds the data group (and the code, so the stubs' constants are
# immediates of their own instructions). The call that ends a piece of the
# ring also runs the refill for it: every register saved, DS and ES on the
# data group, a stack of its own, interrupts on, and not while a refill
# still runs; that one refills the pieces that ended meanwhile. The call
# that completes 65536 timer clocks goes on to the chained entry.
        .code16
        .section .text.sample_feed, "ax"

        .set NEXT_BYTE, SampleFeedState
        .set TIMER_COUNT, SampleFeedState + 2
        .set CLOCKS, SampleFeedState + 4
        .set REFILLING, SampleFeedState + 6
        .set REFILL, SampleFeedState + 8
        .set CHAIN_TO, SampleFeedState + 12
        .set SAVED_SP, SampleFeedState + 16
        .set SAVED_SS, SampleFeedState + 20
        .set REFILL_NEXT, SampleFeedState + 22
        .set PIECE_BYTES, SampleFeedState + 24
        .set RING_MASK, 2047
        .set MOST_PIECES, 4
        .set STACK_BYTES, 2048
        .set WAIT_READS, 64
        .set DSP_BUSY, 0x80

# A Sound Blaster's DSP reads with bit 7 set at its write port while it is
# busy; the wait, rarely needed, lies out of the way.
        .macro WAIT_FOR_DSP
        inb %dx, %al
        testb $DSP_BUSY, %al
        jnz busy\@
ready\@:
        .pushsection .text.sample_feed_busy, "ax"
busy\@: movb $WAIT_READS - 1, %ah
1:      inb %dx, %al
        testb $DSP_BUSY, %al
        jz ready\@
        decb %ah
        jnz 1b
        jmp ready\@
        .popsection
        .endm

# A stub's ports, the piece's mask and the timer's count are immediates of
# its instructions, put in by MakeSampleFeedEntry before the vector points
# at the stub; the stub's patch list gives where, in that order.
        .macro PATCH_HERE name
        .pushsection .rodata.sample_feed_patches.\name, "a"
        .word 1b - 2
        .popsection
        .endm

        .macro FEED_STUB name, count, dsp
        .pushsection .rodata.sample_feed_patches.\name, "a"
        .globl \name\()Patches
\name\()Patches:
        .popsection
        .globl \name
\name:
        pushw %ax
        pushw %bx
        pushw %dx
        movw %cs:NEXT_BYTE, %bx
        .if \dsp
        movw $0x1234, %dx
1:      PATCH_HERE \name
        .endif
        .set index, 0
        .rept \count
        .if \dsp
        WAIT_FOR_DSP
        .else
        movw $0x1234, %dx
1:      PATCH_HERE \name
        .endif
        movb %cs:SampleFeedRing + index(%bx), %al
        outb %al, %dx
        .set index, index + 1
        .endr
        addw $4, %bx
        andw $RING_MASK, %bx
        movw %bx, %cs:NEXT_BYTE
        testw $0x1234, %bx      # the piece's mask
1:      PATCH_HERE \name
        jz piece
        addw $0x1234, %cs:CLOCKS
1:      PATCH_HERE \name
        jc chain
        popw %dx
        popw %bx
        popw %ax
        iret
        .endm

        FEED_STUB SampleFeedToNothing, 0, 0
        FEED_STUB SampleFeedToPort, 1, 0
        FEED_STUB SampleFeedToTwoPorts, 2, 0
        FEED_STUB SampleFeedToFourPorts, 4, 0
        FEED_STUB SampleFeedToDspTwice, 2, 1
        FEED_STUB SampleFeedToDspFourTimes, 4, 1

# The call that ends a piece.
piece:  cmpw $0, %cs:REFILLING
        jne clock
        movw $1, %cs:REFILLING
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
        movw $MOST_PIECES, %si  # the refill keeps SI
refill: movw REFILL_NEXT, %ax
        movw %ax, %dx
        addw PIECE_BYTES, %dx
        andw $RING_MASK, %dx
        movw %dx, REFILL_NEXT
        shrw $2, %ax            # the piece's first frame
        movzwl %ax, %eax
        sti
        pushl %eax
        calll *REFILL
        addl $4, %esp
        cli
        movw NEXT_BYTE, %ax     # a whole piece played since this one?
        subw REFILL_NEXT, %ax
        andw $RING_MASK, %ax
        cmpw PIECE_BYTES, %ax
        jb refilled
        decw %si
        jnz refill
refilled:
        lssl %cs:SAVED_SP, %esp
        popw %gs
        popw %fs
        popw %es
        popw %ds
        popal
        movw $0, %cs:REFILLING
clock:  movw %cs:TIMER_COUNT, %ax
        addw %ax, %cs:CLOCKS
        jc chain
        popw %dx
        popw %bx
        popw %ax
        iret
chain:  popw %dx
        popw %bx
        popw %ax
        ljmp *%cs:CHAIN_TO

        .section .note.GNU-stack, "", @progbits
