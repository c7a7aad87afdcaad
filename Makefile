# Drives CMake. `make run` builds the program and runs it in the current
# directory; `make test` builds and runs every test: the Linux build's, then
# the Windows build's under Wine. With CI set in the environment, compiler
# warnings are errors and a missing Windows toolchain fails the run.
CONFIGURE_FLAGS := $(if $(CI),-DZEMBROVIK_WARNINGS_AS_ERRORS=ON)
WINDOWS_TOOLS := $(shell command -v x86_64-w64-mingw32-g++-posix >/dev/null && \
	{ command -v wine64 || command -v /usr/lib/wine/wine64; } >/dev/null && echo found)

.PHONY: build run test windows test-windows package package-windows sanitize fuzz check benchmark clean

build:
	cmake --preset default $(CONFIGURE_FLAGS)
	cmake --build --preset default

# Builds only the program (running it needs no test library), quietly unless
# the build fails, and runs it.
run:
	@mkdir -p build
	@{ cmake --preset default $(CONFIGURE_FLAGS) && cmake --build --preset default --target zembrovik; } \
		>build/run.log 2>&1 || { cat build/run.log; exit 1; }
	@build/default/zembrovik

windows: build
	cmake --preset windows $(CONFIGURE_FLAGS)
	cmake --build --preset windows

test: build
	ctest --preset default
	@$(MAKE) --no-print-directory test-windows

# The Debian package and, with the Windows tools, the Windows zip, into
# build/; both are made from what `cmake --install` installs.
package: build
	cpack --preset deb
	@$(MAKE) --no-print-directory package-windows

# The Windows legs: without the tools they are skipped, or fail under CI.
ifeq ($(WINDOWS_TOOLS),found)
test-windows: windows
	ctest --preset windows
package-windows: windows
	cpack --preset zip
else ifdef CI
test-windows package-windows:
	@echo "$@ needs x86_64-w64-mingw32-g++-posix and wine64 (packages g++-mingw-w64-x86-64, wine64)." >&2
	@exit 1
else
test-windows package-windows:
	@echo "Skipping $@: install g++-mingw-w64-x86-64 and wine64 to build and test zembrovik.exe."
endif

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	cmake --preset sanitize $(CONFIGURE_FLAGS)
	cmake --build --preset sanitize
	ctest --preset sanitize

# Fuzzes the limit reader for FUZZ_SECONDS, from the seed corpus; what it
# learns stays in build/fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz:
	cmake --preset fuzz $(CONFIGURE_FLAGS)
	cmake --build --preset fuzz
	mkdir -p build/fuzz/corpus
	build/fuzz/limit_reader_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build/fuzz/corpus tests/fuzz/corpus

# Formatting, clang-tidy and cppcheck.
check: build
	.ci/static-checks

# Times the search against its plain form and shows peak memory by limit.
benchmark:
	cmake --preset benchmark $(CONFIGURE_FLAGS)
	cmake --build --preset benchmark
	build/benchmark/benchmarks/search_benchmark
	benchmarks/peak_memory.sh build/benchmark/zembrovik

clean:
	rm -rf build
