# Tests of the card layer and the loader, on the emulated PC with a card.
add_executable(gus_layer_tests
  tests/card_layer_test.cpp
  tests/loader_failure_test.cpp
  tests/loader_fixture.cpp
  tests/loader_format_test.cpp
  tests/loader_mended_test.cpp)
target_link_libraries(gus_layer_tests PRIVATE gusplayer pcdevices GTest::gtest_main)
gtest_discover_tests(gus_layer_tests)
