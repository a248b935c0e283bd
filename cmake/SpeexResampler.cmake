# speex_resampler: the resampler of Debian's speexdsp source package, compiled
# here for every target (the browser's too), so that native and WebAssembly
# builds compute the same samples. Fixed point: the filter runs in integers;
# only its table is computed in floating point, without contraction. Every
# ratio uses a full table of filter phases rather than interpolating between
# them, which costs a fifth of the time. The source is fetched once into
# MAG_SPEEXDSP_DIR.
set(MAG_SPEEXDSP_VERSION 1.2.1-1)
set(MAG_SPEEXDSP_DIR ${CMAKE_SOURCE_DIR}/build-sources CACHE PATH "Where Debian's speexdsp source is unpacked")
set(speexdsp ${MAG_SPEEXDSP_DIR}/speexdsp-1.2.1)
if(NOT EXISTS ${speexdsp}/libspeexdsp/resample.c)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/setup/get-debian-source speexdsp ${MAG_SPEEXDSP_VERSION}
    ${MAG_SPEEXDSP_DIR} RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "Debian's speexdsp ${MAG_SPEEXDSP_VERSION} source could not be fetched")
  endif()
endif()

# speex_stereo.c compiles resample.c within itself and adds a way for two
# channels at once (platform/devices/speex_stereo.h).
add_library(speex_resampler STATIC ${CMAKE_SOURCE_DIR}/platform/devices/speex_stereo.c)
target_include_directories(speex_resampler SYSTEM PUBLIC ${speexdsp}/include/speex
  PRIVATE ${speexdsp}/libspeexdsp)
target_compile_definitions(speex_resampler PUBLIC OUTSIDE_SPEEX RANDOM_PREFIX=mag_speex
  PRIVATE FIXED_POINT RESAMPLE_FULL_SINC_TABLE)
# -O3 lets the compiler vectorise the filter's integer dot product.
target_compile_options(speex_resampler PRIVATE -O3 -ffp-contract=off -w)
