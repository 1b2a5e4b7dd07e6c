# Thin wrappers over the CMake presets; see README.md.
PACKAGES := g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux strace dpkg-dev man-db nlohmann-json3-dev python3 chromium lintian libsqlite3-dev
PREFIX ?= /usr/local
# The data directory of make install's programs.
DATA_DIR ?= $(PREFIX)/var/games/wagora
WAGORA ?= $(CURDIR)/data
# What make run needs, and the programs its first game uses.
PROGRAMS := wagora wg_alarm wg_check wg_report

# Compile jobs: one a core, and no more than the available memory holds at 512 MiB a job (the
# heaviest files, the tests that use GoogleTest, take about 360 MiB each). JOBS=n on the command
# line, or CMAKE_BUILD_PARALLEL_LEVEL in the environment, sets another number.
JOBS ?= $(or $(CMAKE_BUILD_PARALLEL_LEVEL),$(shell \
  cores=$$(nproc 2>/dev/null || echo 1); \
  memory=$$(awk '/^MemAvailable:/ { print int($$2 / 524288) }' /proc/meminfo 2>/dev/null); \
  jobs=$$(( $${memory:-1} < cores ? $${memory:-1} : cores )); \
  echo $$(( jobs < 1 ? 1 : jobs ))))
BUILD = cmake --build --parallel $(JOBS) --preset

.PHONY: all deps build programs run test test-asan test-cluster stress fuzz bench bench-cluster \
        install package clean

all: build

# Installs the Debian packages the build needs when one of them is missing.
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then apt-get update -qq && apt-get install -y -qq $$missing; \
	  else sudo apt-get update -qq && sudo apt-get install -y -qq $$missing; fi; \
	fi

# Everything, the tests included.
build: deps
	cmake --preset debug >/dev/null
	$(BUILD) debug

# The programs only.
programs: deps
	cmake --preset debug >/dev/null
	$(BUILD) debug --target $(PROGRAMS)

run: programs
	@mkdir -p "$(WAGORA)"
	@[ -e "$(WAGORA)/read.me" ] || cp docs/read.me "$(WAGORA)/read.me" 2>/dev/null || true
	WAGORA="$(WAGORA)" ./build/debug/wagora

test: build
	ctest --preset debug

# Stations on two mounts of a GlusterFS volume whose server runs in a network namespace of its own
# (tests/cluster/run.sh, as root); installs GlusterFS when it is missing.
CLUSTER_PACKAGES := glusterfs-server glusterfs-client iproute2 util-linux
test-cluster: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(CLUSTER_PACKAGES)"
	cmake --preset debug >/dev/null
	$(BUILD) debug --target cluster_test wg_station wg_check
	bash tests/cluster/run.sh build/debug

# The stress tests at length: eight stations for 10,000 operations each, 625 randomly damaged
# data directories, and the fault runs.
stress: build
	WAGORA_STRESS_SCALE=25 ctest --preset debug -L stress --timeout 3600

# libFuzzer over the record decoders, the chain walks and wg_check's reader, a minute each;
# inputs that reach new code join tests/fuzz/corpus, which every make test replays.
fuzz: deps
	@if ! command -v clang++ >/dev/null; then echo "make fuzz: clang++ is not installed"; exit 0; fi; \
	cmake --preset fuzz >/dev/null && \
	$(BUILD) fuzz --target record_decoders_fuzz chain_walks_fuzz check_reader_fuzz && \
	bash tests/fuzz/run_all.sh build/fuzz 60

test-asan: deps
	cmake --preset asan >/dev/null
	$(BUILD) asan
	ctest --preset asan

bench: deps
	cmake --preset release >/dev/null
	$(BUILD) release
	bash bench/run_all.sh build/release

# Bookings by stations on two GlusterFS mounts against the local disk (bench/cluster.sh, as root).
bench-cluster: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(CLUSTER_PACKAGES)"
	cmake --preset release >/dev/null
	$(BUILD) release --target make_bench_data cluster_bookings wg_check
	bash bench/cluster.sh build/release

# The protected install (README.md, "Setting up"); DESTDIR, when set, is honoured.
install: deps
	cmake --preset release -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DWAGORA_DATA_DIR=$(DATA_DIR) >/dev/null
	$(BUILD) release
	cmake --install build/release
	docs/protected_install.sh $(PREFIX)/bin $(DATA_DIR) docs/read.me

# A Debian package of the release build, installing under /usr, its data in /var/games/wagora,
# in build/release.
package: deps
	cmake --preset release -DWAGORA_DATA_DIR=/var/games/wagora >/dev/null
	$(BUILD) release --target package

clean:
	rm -rf build
