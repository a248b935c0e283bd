# libFuzzer targets (clang, MAG_FUZZ=ON). The whole build carries the
# fuzzer's coverage and AddressSanitizer with UBSan, so a target links the
# libraries it fuzzes as they are; only the targets link libFuzzer's main.
# The per-byte paths that the two lists in tests/fuzz name are left out.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/sanitizer-exempt.txt
  -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/coverage-exempt.txt)
add_link_options(-fsanitize=address,undefined)

# mag_add_fuzzer(NAME SOURCE... LIBRARIES LIB...): build/fuzz/NAME, one of
# the target `fuzzers`.
add_custom_target(fuzzers)
function(mag_add_fuzzer name)
  cmake_parse_arguments(FUZZ "" "" "LIBRARIES" ${ARGN})
  add_executable(${name} ${FUZZ_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz)
  target_link_libraries(${name} PRIVATE ${FUZZ_LIBRARIES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzzers ${name})
endfunction()
