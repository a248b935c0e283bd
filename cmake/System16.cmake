# The system's own code must also build as 16-bit freestanding objects, the form a
# real-mode DOS build links. This compiles the given sources that way as part of
# the normal build, so a construct the real-mode target cannot take fails the build.
set(MAG_SYSTEM16_FLAGS -std=c++20 -m16 -march=i386 -ffreestanding -fno-exceptions
    -fno-rtti -fno-pic -fno-pie -fno-asynchronous-unwind-tables -O2 -Wall -Wextra)

# The PC interface with the real-mode target's far memory and ports comes first
# on every include path; INCLUDES adds the sources' own folders.
set(MAG_SYSTEM16_PC_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/../platform/include
    ${CMAKE_CURRENT_LIST_DIR}/../platform/realmode/include)

function(add_system16_check name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES" ${ARGN})
  set(objects)
  set(include_flags)
  foreach(dir ${MAG_SYSTEM16_PC_INCLUDES} ${ARG_INCLUDES})
    list(APPEND include_flags -I${dir})
  endforeach()
  foreach(src ${ARG_SOURCES})
    get_filename_component(abs ${src} ABSOLUTE)
    get_filename_component(base ${src} NAME_WE)
    set(obj ${CMAKE_CURRENT_BINARY_DIR}/system16/${name}_${base}.o)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/system16
      COMMAND ${CMAKE_CXX_COMPILER} ${MAG_SYSTEM16_FLAGS} -DMAG_SYSTEM16=1 ${include_flags} -MD -MF ${obj}.d -c ${abs} -o ${obj}
      DEPENDS ${abs}
      DEPFILE ${obj}.d
      COMMENT "16-bit check: ${src}"
      VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  add_custom_target(${name}_system16 ALL DEPENDS ${objects})
endfunction()
