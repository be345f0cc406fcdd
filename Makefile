# The two commands: `make run` sets up, builds and starts Vantor;
# `make test` sets up, builds and runs the tests (in an empty home that must stay empty).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test bench clean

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

bench: build
	$(BUILD_DIR)/bench/vantor-bench

clean:
	rm -rf $(BUILD_DIR)
