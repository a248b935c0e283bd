# The system's own code also builds as 16-bit freestanding objects, the form the
# real-mode DOS programs link. The settings below are the one place for that
# compile: the 16-bit check of every system library and the DOS programs' link
# (cmake/DosProgram.cmake) both use them, so a construct the real-mode target
# cannot take fails the normal build.
set(MAG_SYSTEM16_FLAGS -std=c++20 -m16 -march=i386 -O2 -ffreestanding -fno-exceptions
    -fno-rtti -fno-pic -fno-pie -fno-asynchronous-unwind-tables -fno-stack-protector
    -fno-threadsafe-statics -mpreferred-stack-boundary=2 -ffunction-sections
    -fdata-sections -Wall -Wextra)

# The PC interface with the real-mode target's far memory and ports comes first
# on every include path; INCLUDES adds the sources' own folders.
set(MAG_SYSTEM16_PC_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/../platform/include
    ${CMAKE_CURRENT_LIST_DIR}/../platform/realmode/include)

# Compiles SOURCES (C++, or GNU as in .S files) the 16-bit way into DIR; the
# object files go to OUT.
function(compile_system16 OUT DIR)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES" ${ARGN})
  set(objects)
  set(include_flags)
  foreach(dir ${MAG_SYSTEM16_PC_INCLUDES} ${ARG_INCLUDES})
    list(APPEND include_flags -I${dir})
  endforeach()
  foreach(src ${ARG_SOURCES})
    get_filename_component(abs ${src} ABSOLUTE)
    get_filename_component(base ${src} NAME_WE)
    get_filename_component(extension ${src} LAST_EXT)
    if(extension STREQUAL ".S")
      set(flags -m16)
    else()
      set(flags ${MAG_SYSTEM16_FLAGS} -DMAG_SYSTEM16=1 ${include_flags})
    endif()
    set(obj ${DIR}/${base}.o)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${DIR}
      COMMAND ${CMAKE_CXX_COMPILER} ${flags} -MD -MF ${obj}.d -c ${abs} -o ${obj}
      DEPENDS ${abs}
      DEPFILE ${obj}.d
      COMMENT "16-bit: ${src}"
      VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  set(${OUT} ${objects} PARENT_SCOPE)
endfunction()

# A target NAME_system16 that builds the 16-bit objects of SOURCES into DIR
# with everything else; its property SYSTEM16_OBJECTS lists them for a link.
function(add_objects16 name DIR)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES" ${ARGN})
  compile_system16(objects ${DIR} SOURCES ${ARG_SOURCES} INCLUDES ${ARG_INCLUDES})
  add_custom_target(${name}_system16 ALL DEPENDS ${objects})
  set_target_properties(${name}_system16 PROPERTIES SYSTEM16_OBJECTS "${objects}")
endfunction()

# The 16-bit objects of a system library. They lie under system16/, where the
# test system16_objects_need_no_runtime checks what they call.
function(add_system16_check name)
  add_objects16(${name} ${CMAKE_CURRENT_BINARY_DIR}/system16/${name} ${ARGN})
endfunction()
