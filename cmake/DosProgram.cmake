# A real-mode DOS program: its entry (one or more sources) and the 16-bit objects of the system
# libraries it names (their add_system16_check targets), linked with the
# real-mode platform layer by dos_program.ld and given an MZ header.
#   add_dos_program(PACKRUN.EXE ENTRY dos_main.cpp SYSTEM rletool_core INCLUDES ...)
# The program lands in build/programs/dos/, or in DIRECTORY (test tools, benchmarks).
set(MAG_DOS_DIR ${CMAKE_BINARY_DIR}/programs/dos)
file(MAKE_DIRECTORY ${MAG_DOS_DIR})

function(add_dos_program name)
  cmake_parse_arguments(ARG "" "DIRECTORY" "ENTRY;SYSTEM;INCLUDES" ${ARGN})
  if(NOT ARG_DIRECTORY)
    set(ARG_DIRECTORY ${MAG_DOS_DIR})
  endif()
  string(REGEX REPLACE "\\.EXE$" "" base ${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/dos-link/${base})
  compile_system16(entry_objects ${work} SOURCES ${ARG_ENTRY}
    INCLUDES ${PROJECT_SOURCE_DIR}/platform/include ${ARG_INCLUDES})
  set(objects ${entry_objects})
  set(object_targets)
  foreach(library ${ARG_SYSTEM} realmode)
    list(APPEND objects $<TARGET_PROPERTY:${library}_system16,SYSTEM16_OBJECTS>)
    list(APPEND object_targets ${library}_system16)
  endforeach()
  set(script ${PROJECT_SOURCE_DIR}/platform/realmode/dos_program.ld)
  set(elf ${work}/${base}.elf)
  set(exe ${ARG_DIRECTORY}/${name})
  add_custom_command(OUTPUT ${exe}
    COMMAND ld -m elf_i386 -T ${script} --gc-sections --no-warn-rwx-segments -Map=${work}/${base}.map -o ${elf} ${objects}
    COMMAND objcopy -O binary -R .relocs -R .layout ${elf} ${work}/load_module.bin
    COMMAND objcopy -O binary -j .relocs ${elf} ${work}/relocations.bin
    COMMAND objcopy -O binary -j .layout ${elf} ${work}/layout.bin
    COMMAND mzwrite ${work}/load_module.bin ${work}/relocations.bin ${work}/layout.bin ${exe}
    DEPENDS ${entry_objects} ${objects} ${object_targets} ${script} mzwrite
    COMMENT "Linking the DOS program ${name}"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  add_custom_target(${base}_dos ALL DEPENDS ${exe})
endfunction()
