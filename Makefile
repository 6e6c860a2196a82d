# SPDX-License-Identifier: GPL-3.0-or-later
# make run    install what is missing, build the program, and start Protokol here
# make test   install what is missing, build with warnings as errors, run the tests
# make bench  install what is missing, build the benchmarks and run them
# make test-sanitize  the tests again, built with AddressSanitizer and UBSan
# make fuzz-smoke     each fuzz target for a minute (clang, libFuzzer)
# make fuzz           each fuzz target for FUZZ_SECONDS (an hour unless set)
# make ci             what CI runs: test, test-sanitize and fuzz-smoke
# make deb            the Debian package, in build-deb/
# make windows        the Windows installer and zip, in build-win/ (builds Qt
#                     for Windows once, into WIN_QT, the first time)
# make test-windows   the tests that run on Windows, cross-built and run under
#                     Wine, and the installer installed and run there

BUILD       ?= build
BENCH_BUILD ?= build-bench
SAN_BUILD   ?= build-sanitize
FUZZ_BUILD  ?= build-fuzz
SMOKE_SECONDS ?= 60
FUZZ_SECONDS  ?= 3600
WIN_BUILD   ?= build-win
# Qt for Windows, built from Debian's sources by packaging/windows/build-qt.sh;
# it survives make clean. WIN_QT_SOURCES: a folder holding Qt's own
# qtsvg/qtcharts-everywhere-src-6.4.2.tar.xz, for where Debian's archive
# serves no tarball of those two.
WIN_QT      ?= $(HOME)/.cache/protokol/qt-6.4.2-mingw64
WIN_QT_SOURCES ?= $(abspath ../shared/qt-src)
JOBS        ?= $(shell nproc)
SUDO        := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

PACKAGES       := build-essential cmake qt6-base-dev qt6-charts-dev qt6-svg-dev qt6-translations-l10n \
                  fonts-dejavu-core
# The real-printer test starts a print server of its own and reads the page back;
# the desktop tests run the form on an X server of their own (Xvfb, openbox)
# and type into it through XTEST, and natively on a Wayland compositor of
# their own (weston, Qt's Wayland plugin); a test of the number rules builds a
# Czech C library locale; the packaging tests validate the installed files,
# format the manual pages, make the Debian package (dpkg-dev, file) and run
# lintian.
TEST_PACKAGES  := cups-daemon cups-client cups-filters poppler-utils locales \
                  xvfb openbox x11-utils libx11-dev libxtst-dev desktop-file-utils appstream \
                  weston qt6-wayland man-db dpkg-dev file lintian
BENCH_PACKAGES := libbenchmark-dev hyperfine time
FUZZ_PACKAGES  := clang libclang-rt-14-dev
# The cross compiler, Wine to run the result, NSIS for the installer; Qt's
# host tools (qt6-base-dev) and the fonts and translations built into the
# program come with PACKAGES.
WIN_PACKAGES   := g++-mingw-w64-x86-64-posix wine wine64 nsis ninja-build xz-utils dpkg-dev

.PHONY: run test test-sanitize fuzz-smoke fuzz fuzz-build ci bench build deps test-deps \
        bench-deps fuzz-deps clean deb windows windows-qt windows-build test-windows \
        windows-deps

# Builds the program alone (not every test) and starts it in this folder.
run: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS) --target protokol
	./$(BUILD)/src/app/protokol

test: deps test-deps
	cmake -S . -B $(BUILD) -DPROTOKOL_WERROR=ON
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# Any finding of a sanitizer ends the test process and fails its test; leaks
# of libraries that are not ours are listed in tests/lsan.supp.
test-sanitize: deps test-deps
	cmake -S . -B $(SAN_BUILD) -DPROTOKOL_WERROR=ON -DPROTOKOL_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS)

fuzz-build: deps fuzz-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DPROTOKOL_FUZZ=ON -DPROTOKOL_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers

fuzz-smoke: fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) $(SMOKE_SECONDS)

fuzz: fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

ci: test test-sanitize fuzz-smoke

build: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

bench: deps bench-deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DPROTOKOL_BENCH=ON
	cmake --build $(BENCH_BUILD) -j$(JOBS)
	bench/run.sh $(BENCH_BUILD)

# A Release build of the program alone (without the install step's build of
# every target); dpkg-shlibdeps (dpkg-dev) finds the libraries it needs, and
# CPack asks file which of the installed files are programs.
deb: deps
	@$(MAKE) --no-print-directory deps PACKAGES="dpkg-dev file"
	cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DPROTOKOL_TESTS=OFF \
	  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	cmake --build build-deb -j$(JOBS) --target protokol
	cd build-deb && cpack

# Qt for Windows, once: 46 minutes here, on two busy cores.
windows-qt: deps windows-deps
	@test -e $(WIN_QT)/.protokol-qt-complete || \
	  packaging/windows/build-qt.sh $(WIN_QT) $(WIN_QT_SOURCES)

windows-build: windows-qt
	cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPROTOKOL_WERROR=ON \
	  -DCMAKE_TOOLCHAIN_FILE=$(WIN_QT)/lib/cmake/Qt6/qt.toolchain.cmake \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=$(CURDIR)/packaging/windows/wine-run.sh \
	  -DPROTOKOL_QT_TRANSLATIONS=/usr/share/qt6/translations

# The installer (NSIS) and the zip of the same files.
windows: windows-build
	cmake --build $(WIN_BUILD) -j$(JOBS) --target protokol
	cd $(WIN_BUILD) && cpack

# The tests that run on Windows, under Wine, then the installer installed
# into a fresh Wine prefix and the installed program run, its overview
# compared with the Linux program's. One test at a time: the user's folders
# that tests move are, on Windows, the registry's, which the whole Wine prefix
# shares.
test-windows: windows
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS) --target protokol
	cmake $(WIN_BUILD) -DPROTOKOL_LINUX_PROGRAM=$(CURDIR)/$(BUILD)/src/app/protokol
	cmake --build $(WIN_BUILD) -j$(JOBS)
	cd $(WIN_BUILD) && ctest --output-on-failure -L windows

# Installs only the Debian packages that are not there yet.
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi

test-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(TEST_PACKAGES)"

bench-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(BENCH_PACKAGES)"

fuzz-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"

windows-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WIN_PACKAGES)"

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(SAN_BUILD) $(FUZZ_BUILD) build-deb $(WIN_BUILD)
