# make run    install what is missing, build, and start Protokol here
# make test   install what is missing, build with warnings as errors, run the tests
# make bench  install what is missing, build the benchmarks and run them

BUILD       ?= build
BENCH_BUILD ?= build-bench
JOBS        ?= $(shell nproc)
SUDO        := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

PACKAGES       := build-essential cmake qt6-base-dev qt6-translations-l10n fonts-dejavu-core
# The real-printer test starts a print server of its own and reads the page back.
TEST_PACKAGES  := cups-daemon cups-client cups-filters poppler-utils
BENCH_PACKAGES := libbenchmark-dev hyperfine time

.PHONY: run test bench build deps test-deps bench-deps clean

run: build
	./$(BUILD)/src/app/protokol

test: deps test-deps
	cmake -S . -B $(BUILD) -DPROTOKOL_WERROR=ON
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

build: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

bench: deps bench-deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DPROTOKOL_BENCH=ON
	cmake --build $(BENCH_BUILD) -j$(JOBS)
	bench/run.sh $(BENCH_BUILD)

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

clean:
	rm -rf $(BUILD) $(BENCH_BUILD)
