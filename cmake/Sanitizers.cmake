if(TARNWICK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # ctest runs every program of this build through the judge of sanitizer reports (see the script).
  set(TARNWICK_SANITIZED_RUN ${PROJECT_SOURCE_DIR}/tests/sanitizers/run-sanitized.sh)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARNWICK_SANITIZED_RUN})
endif()
# The fuzz build (clang): every target of ours is instrumented for libFuzzer's coverage; only the
# harnesses link its driver.
if(TARNWICK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
