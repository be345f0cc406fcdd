# The two commands: `make run` sets up, builds and starts Vantor;
# `make test` sets up, builds and runs the tests (in an empty home that must stay empty).
# `make test-sanitize` runs the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a folder of its own.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test test-sanitize fuzz fuzz-build fuzz-smoke bench clean

setup:
	bash scripts/setup-deps

configure: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	bash scripts/run-app $(BUILD_DIR)/vantor

test: build fuzz-build
	bash scripts/run-tests $(BUILD_DIR) $(JOBS)
	bash scripts/fuzz $(FUZZ_DIR) --smoke

test-sanitize: setup
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DVANTOR_SANITIZE=address,undefined
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	bash scripts/run-tests $(SANITIZE_DIR) $(JOBS)

# The fuzz targets, built with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
fuzz-build: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DVANTOR_FUZZ=ON -DVANTOR_SANITIZE=address,undefined \
	  -DBUILD_TESTING=OFF -DVANTOR_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target vantor_fuzzers

# Every fuzz target for FUZZ_SECONDS each (`make fuzz FUZZ_SECONDS=600`).
fuzz: fuzz-build
	bash scripts/fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	bash scripts/fuzz $(FUZZ_DIR) --smoke

bench: build
	$(BUILD_DIR)/bench/vantor-bench

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
