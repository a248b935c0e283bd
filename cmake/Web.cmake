# The browser build: both readers on the emulated PC, compiled to
# WebAssembly, and their page, laid out in site/. The content image and the
# module are made at build time by a native build's own tools.
set(MAG_HOST_BUILD "" CACHE PATH "A native build of this tree; its contentc and modbuild run at build time")
foreach(tool content/tools/contentc music/modbuild)
  if(NOT EXISTS ${MAG_HOST_BUILD}/${tool})
    message(FATAL_ERROR "${MAG_HOST_BUILD}/${tool} is missing: give MAG_HOST_BUILD a native build that has it")
  endif()
  get_filename_component(name ${tool} NAME)
  add_executable(${name} IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${MAG_HOST_BUILD}/${tool})
endforeach()

# The 16-bit check is the native build's.
function(add_system16_check)
endfunction()

# The page is the one front end (host/web).
set(MAG_FRONT_ENDS web)
set(MAG_RUN_DIR ${CMAKE_BINARY_DIR}/magazine)
file(MAKE_DIRECTORY ${MAG_RUN_DIR})

add_subdirectory(platform)
add_subdirectory(host)
add_subdirectory(content)
add_subdirectory(music)
add_subdirectory(gusplayer)
add_subdirectory(music-kit)
add_subdirectory(reader)
add_subdirectory(programs)

foreach(reader magreader-gus magreader)
  mag_web_program(${reader} ${MAG_RUN_DIR}/tombrel.mo5)
  add_dependencies(${reader} tombrel_module)
endforeach()
