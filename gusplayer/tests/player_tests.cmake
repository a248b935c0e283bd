# The player's tests: clock, sequencer, effects, voice stage, start and stop,
# and the gusplay tool. Included from the gusplayer folder.
add_library(gus_player_test_support STATIC tests/gusplay_render.cpp tests/player_modules.cpp)
target_include_directories(gus_player_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_link_libraries(gus_player_test_support PUBLIC gusplay_core modsource GTest::gtest)

add_executable(gus_player_tests
  tests/effects_test.cpp
  tests/player_clock_test.cpp
  tests/player_start_stop_test.cpp
  tests/player_tables_test.cpp
  tests/sequencer_test.cpp
  tests/voice_stage_test.cpp)
target_link_libraries(gus_player_tests PRIVATE gus_player_test_support GTest::gtest_main)
gtest_discover_tests(gus_player_tests TEST_PREFIX gusplayer. PROPERTIES LABELS gusplayer)

# The magazine's module rendered and timed against libopenmpt.
add_executable(gusplay_sound_tests tests/gusplay_sound_test.cpp)
target_link_libraries(gusplay_sound_tests PRIVATE gus_player_test_support PkgConfig::OPENMPT
  GTest::gtest_main)
target_compile_definitions(gusplay_sound_tests PRIVATE MAG_MODULE_PATH="${MAG_RUN_DIR}/tombrel.mo5")
if(TARGET tombrel_module)
  add_dependencies(gusplay_sound_tests tombrel_module)
endif()
gtest_discover_tests(gusplay_sound_tests TEST_PREFIX gusplayer. PROPERTIES LABELS gusplayer)

# Third-party modules, fetched once into the build folder; label "corpus" runs
# them alone. Without a network the fetch is skipped and so are the modules.
set(MAG_PUBLIC_CORPUS_SCRIPT ${CMAKE_SOURCE_DIR}/tests/corpus/get-public-corpus.sh CACHE FILEPATH
  "Script that extracts the public module corpus into a folder")
add_test(NAME gusplayer.corpus.fetch
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/gusplay_corpus.sh ${MAG_PUBLIC_CORPUS_SCRIPT} ${MAG_CORPUS_DIR})
set_tests_properties(gusplayer.corpus.fetch PROPERTIES
  LABELS corpus SKIP_RETURN_CODE 77 FIXTURES_SETUP gus_corpus TIMEOUT 600)

add_executable(gusplay_corpus_tests tests/gusplay_corpus_test.cpp)
target_link_libraries(gusplay_corpus_tests PRIVATE gus_player_test_support GTest::gtest_main)
target_compile_definitions(gusplay_corpus_tests PRIVATE MAG_CORPUS_DIR="${MAG_CORPUS_DIR}")
gtest_discover_tests(gusplay_corpus_tests TEST_PREFIX gusplayer. PROPERTIES LABELS corpus
  FIXTURES_REQUIRED gus_corpus)

add_executable(gusplay_tool_tests tests/gusplay_tool_test.cpp)
target_link_libraries(gusplay_tool_tests PRIVATE gus_player_test_support GTest::gtest_main)
target_compile_definitions(gusplay_tool_tests PRIVATE GUSPLAY_PATH="$<TARGET_FILE:gusplay>")
add_dependencies(gusplay_tool_tests gusplay)
gtest_discover_tests(gusplay_tool_tests TEST_PREFIX gusplayer. PROPERTIES LABELS gusplayer)
