# How many times longer than usual a program of this build may take to do its work: the sample host's
# scripted customer waits that much longer before it gives up, and the tests that run the host allow for it.
set(TARNWICK_SLOWNESS 1)
if(TARNWICK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # ctest runs every program of this build through the judge of sanitizer reports (see the script).
  set(TARNWICK_SANITIZED_RUN ${PROJECT_SOURCE_DIR}/tests/sanitizers/run-sanitized.sh)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARNWICK_SANITIZED_RUN})
  # A run of the sample host took 2 to 3.4 times as long here as in the plain build, on a quiet machine
  # and on a busy core alike.
  set(TARNWICK_SLOWNESS 3)
endif()
# The fuzz build (clang): every target of ours is instrumented for libFuzzer's coverage; only the
# harnesses link its driver.
if(TARNWICK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
