/* A DOS program's load module: the far data first (the content image, which
   the reader finds right after the program segment prefix), paragraph-
   aligned; then the data group, one 64 KB segment that holds code, constants,
   variables, .bss and the stack, with CS = DS = ES = SS on it. Two sections
   outside the load module tell the MZ writer what it needs: .relocs, the
   offsets of the segment words DOS relocates (the content image's own list),
   and .layout, where the data group and its stack lie. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)

STACK_BYTES = 8192;

SECTIONS
{
  .far 0x100000 : AT(0) {
    KEEP(*(.rodata._ZN7content12ContentImageE))
    . = ALIGN(16);
  }
  __group_load = LOADADDR(.far) + SIZEOF(.far);

  .relocs 0x200000 : AT(0x200000) {
    KEEP(*(.rodata._ZN7content18ContentRelocationsE))
  }

  .text 0 : AT(__group_load) {
    KEEP(*(.dos_start))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  .stack (NOLOAD) : {
    . = ALIGN(16);
    . += STACK_BYTES;
    __stack_top = .;
  }
  ASSERT(__stack_top <= 0xFFF0, "the data group does not fit one 64 KB segment")

  /* Four little-endian words: the data group's paragraph in the load module,
     the entry offset, the stack top, and where the program's memory ends. */
  .layout 0x300000 : AT(0x300000) {
    LONG(__group_load / 16)
    LONG(_start)
    LONG(__stack_top)
    LONG(__group_load + __stack_top)
  }

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.debug*) }
}
