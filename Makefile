# Drives CMake: `make run` builds the program and runs it in the current
# directory, `make test` builds it and runs every test. With CI set in the
# environment, compiler warnings are errors.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
CONFIGURE_FLAGS := $(if $(CI),-DZEMBROVIK_WARNINGS_AS_ERRORS=ON)

.PHONY: build run test clean

build:
	cmake --preset $(PRESET) $(CONFIGURE_FLAGS)
	cmake --build --preset $(PRESET)

run: build
	@$(BUILD_DIR)/zembrovik

test: build
	ctest --preset $(PRESET)

clean:
	rm -rf build
