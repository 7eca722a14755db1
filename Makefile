# The two commands of the README: `make test` and `make demo`. Both install what they need first.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps configure build test test-locale test-asan fuzz demo bench clean

deps:
	@scripts/install-deps.sh

configure: deps
	@echo "Configuring the build in $(BUILD)/ (CMake, Ninja, RelWithDebInfo)..."
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@echo "Building the library, the sandbox gateway, the sample host, the tests and the benchmarks ($(JOBS) jobs)..."
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@echo "Running the unit tests, and the end-to-end tests with the real web engine against local servers..."
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 ctest --output-on-failure -j $(JOBS)

# Every test again in a locale whose decimal mark is a comma, as a host started in it runs (Qt sets the C
# locale from the environment): numbers on screen and on the wire must not change. The demo runs, a
# scripted customer paying by each mode to its expected result, go last as their own step.
LOCALE_ENV = LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
test-locale: build
	@echo "Running the unit and end-to-end tests in the comma-decimal locale de_DE.UTF-8..."
	@cd $(BUILD) && $(LOCALE_ENV) ctest --output-on-failure -j $(JOBS) -E '^demo\.'
	@echo "Running a scripted demo of each mode in de_DE.UTF-8, each to its expected result..."
	@cd $(BUILD) && $(LOCALE_ENV) ctest --output-on-failure -j $(JOBS) -R '^demo\.'

# Every test again, end-to-end tests and demo runs included, built with AddressSanitizer and
# UndefinedBehaviorSanitizer, leaks detected; tests/sanitizers/ judges the reports.
test-asan: deps
	@echo "Configuring the sanitizer build in $(ASAN_BUILD)/ (AddressSanitizer, UndefinedBehaviorSanitizer)..."
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON \
		-DTARNWICK_BUILD_BENCH=OFF -DTARNWICK_BUILD_E2E=ON >/dev/null
	@echo "Building it ($(JOBS) jobs)..."
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@echo "Running every test under the sanitizers, leak detection on..."
	@cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 ctest --output-on-failure -j $(JOBS)

# The libFuzzer harnesses of tests/fuzz, built with clang, ASan and UBSan in their own folder; each runs
# FUZZ_SECONDS on its seed corpus, and any crash, leak, undefined behaviour or hang fails.
fuzz:
	@scripts/install-deps.sh clang libclang-rt-dev
	@echo "Configuring and building the fuzz harnesses in $(FUZZ_BUILD)/ (clang, libFuzzer, both sanitizers)..."
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DTARNWICK_FUZZ=ON -DTARNWICK_BUILD_BENCH=OFF -DTARNWICK_BUILD_E2E=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@echo "Fuzzing each harness for $(FUZZ_SECONDS) s..."
	@scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The sample merchant application paying through its own sandbox gateway; options go in ARGS, e.g.
# make demo ARGS='--outcome decline --screenshots /tmp/shots'. Without a display it runs offscreen.
demo: configure
	@cmake --build $(BUILD) -j $(JOBS) --target host-app >&2
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then export QT_QPA_PLATFORM=offscreen; fi; \
		$(BUILD)/examples/host-app/host-app $(ARGS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
