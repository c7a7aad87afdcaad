# Drives CMake. `make run` builds the program and runs it in the current
# directory; `make install` installs it with its manual page (PREFIX,
# DESTDIR); `make test` builds and runs every test: the Linux build's, then
# the Windows build's under Wine. `make arm64`, `make armhf`, `make i386` and
# `make x86_64-static` build and test the other Linux targets, each linked
# statically. With CI set in the environment, compiler warnings
# are errors and a missing cross toolchain fails the run. Tests run on every
# core.
CONFIGURE_FLAGS := $(if $(CI),-DZEMBROVIK_WARNINGS_AS_ERRORS=ON -DZEMBROVIK_REQUIRE_EVERY_LEG=ON)
# Builds and packages are stamped with the time of the last commit (or of
# CMakeLists.txt outside a git checkout), unless the environment sets one, so
# that two builds of the same sources give the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)
export SOURCE_DATE_EPOCH
TEST_FLAGS := -j $(shell nproc)
# The tools each package cannot be made without, as tool:package.
PACKAGE_TOOLS := dpkg-shlibdeps:dpkg-dev gzip:gzip tar:tar sha256sum:coreutils \
	x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64 aarch64-linux-gnu-g++:g++-aarch64-linux-gnu \
	arm-linux-gnueabihf-g++:g++-arm-linux-gnueabihf i686-linux-gnu-g++:g++-i686-linux-gnu
# The static Linux programs, each packaged as a tarball; the foreign ones
# also as a .deb (the amd64 .deb holds the Linux build's program).
STATIC_TARGETS := x86_64-static arm64 armhf i386
FOREIGN_DEBS := arm64 armhf i386
VERSION := ${shell sed -n 's/^project(zembrovik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt}
PACKAGE_FILES := zembrovik_$(VERSION)_amd64.deb $(FOREIGN_DEBS:%=zembrovik_$(VERSION)_%.deb) \
	$(foreach architecture,x86_64 aarch64 armhf i686,zembrovik-$(VERSION)-$(architecture)-linux.tar.gz) \
	zembrovik-$(VERSION)-win64.zip
WINDOWS_TOOLS := $(shell command -v x86_64-w64-mingw32-g++-posix >/dev/null && \
	{ command -v wine64 || command -v /usr/lib/wine/wine64; } >/dev/null && echo found)
TOOLS_arm64 := $(shell command -v aarch64-linux-gnu-g++ >/dev/null && command -v qemu-aarch64 >/dev/null && echo found)
PACKAGES_arm64 := g++-aarch64-linux-gnu and qemu-user
TOOLS_armhf := $(shell command -v arm-linux-gnueabihf-g++ >/dev/null && command -v qemu-arm >/dev/null && echo found)
PACKAGES_armhf := g++-arm-linux-gnueabihf and qemu-user
TOOLS_i386 := $(shell command -v i686-linux-gnu-g++ >/dev/null && echo found)
PACKAGES_i386 := g++-i686-linux-gnu
TOOLS_x86_64-static := $(shell command -v x86_64-linux-gnu-g++ >/dev/null && echo found)
PACKAGES_x86_64-static := g++

.PHONY: build run install test windows test-windows arm64 armhf i386 x86_64-static package package-tools sanitize fuzz check benchmark clean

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

# Builds the program and its manual page (no test library needed) and
# installs them under PREFIX: PREFIX/bin/zembrovik and
# PREFIX/share/man/man1/zembrovik.1.gz. DESTDIR, when set, is put before
# every path, for a staged install.
PREFIX ?= /usr/local
install:
	cmake --preset default $(CONFIGURE_FLAGS)
	cmake --build --preset default --target zembrovik documents
	DESTDIR="$(DESTDIR)" cmake --install build/default --prefix "$(PREFIX)" --component program

windows: build
	cmake --preset windows $(CONFIGURE_FLAGS)
	cmake --build --preset windows

test: build
	ctest --preset default $(TEST_FLAGS)
	@$(MAKE) --no-print-directory test-windows

# The packages, into build/: the amd64 .deb, the Windows zip, a .deb for
# each foreign Linux target and a tarball for each static Linux program, and
# SHA256SUMS naming them all. The .debs and the zip are made from what
# `cmake --install` installs. Without a tool any of them needs, nothing is
# made: the run stops first and names the packages to install. The package
# builds have no tests, so they need no Wine and no qemu. cpack packs what a
# build holds, so each is built whole before it is packed.
package: package-tools build
	cpack --preset deb
	cmake --preset windows-package $(CONFIGURE_FLAGS)
	cmake --build --preset windows-package
	cpack --preset zip
	set -e; for target in $(STATIC_TARGETS); do \
		cmake --preset $$target-package $(CONFIGURE_FLAGS); \
		cmake --build --preset $$target-package; \
		cmake --build --preset $$target-package --target tarball; \
	done
	set -e; for target in $(FOREIGN_DEBS); do cpack --preset deb-$$target; done
	cd build && sha256sum $(PACKAGE_FILES) >SHA256SUMS

package-tools:
	@missing=; for tool in $(PACKAGE_TOOLS); do \
		command -v "$${tool%%:*}" >/dev/null || missing="$$missing $${tool#*:}"; \
	done; \
	if [ -n "$$missing" ]; then echo "make package needs more tools: install$$missing." >&2; exit 1; fi

# The Windows tests: without the tools they are skipped, or fail under CI.
ifeq ($(WINDOWS_TOOLS),found)
test-windows: windows
	ctest --preset windows $(TEST_FLAGS)
else ifdef CI
test-windows:
	@echo "$@ needs x86_64-w64-mingw32-g++-posix and wine64 (packages g++-mingw-w64-x86-64, wine64)." >&2
	@exit 1
else
test-windows:
	@echo "Skipping $@: install g++-mingw-w64-x86-64 and wine64 to build and test zembrovik.exe."
endif

# The other Linux targets, each linked statically, built into
# build/<target> and tested with the Linux build's end-to-end runner: arm64
# and armhf under qemu-user, 32-bit x86 and the static x86-64 program
# natively. Without their tools they are skipped, or fail under CI.
arm64 armhf i386 x86_64-static: build
	@if [ "$(TOOLS_$@)" = found ]; then \
		set -x; cmake --preset $@ $(CONFIGURE_FLAGS) && cmake --build --preset $@ && ctest --preset $@ $(TEST_FLAGS); \
	elif [ -n "$(CI)" ]; then \
		echo "$@ needs $(PACKAGES_$@)." >&2; exit 1; \
	else \
		echo "Skipping $@: install $(PACKAGES_$@) to build and test the $@ program."; \
	fi

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	cmake --preset sanitize $(CONFIGURE_FLAGS)
	cmake --build --preset sanitize
	ctest --preset sanitize $(TEST_FLAGS)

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
