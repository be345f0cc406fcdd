# The two commands: `make run` sets up, builds and starts Vantor;
# `make test` sets up, builds and runs the tests (in an empty home that must stay empty).
# `make test-sanitize` runs the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a folder of its own.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test test-sanitize bench clean

setup:
	bash scripts/setup-deps

configure: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	bash scripts/run-app $(BUILD_DIR)/vantor

test: build
	bash scripts/run-tests $(BUILD_DIR) $(JOBS)

test-sanitize: setup
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DVANTOR_SANITIZE=address,undefined
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	bash scripts/run-tests $(SANITIZE_DIR) $(JOBS)

bench: build
	$(BUILD_DIR)/bench/vantor-bench

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
