# Quick start: `make run` starts the calculator in this terminal, `make window`
# in a desktop window, `make test` runs every test. Each first installs the
# Debian packages it needs that are missing, and builds only what it runs.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 4 ] && n=4; echo $$n)
# Warnings as errors: off for users, whose newer compiler may warn anew; CI
# turns it on (WERROR=ON) for every build it does.
WERROR ?= OFF
PREFIX ?= /usr/local
DESTDIR ?=
PORT ?= 8080
# Installed programs are stripped; STRIP=OFF keeps their debug information.
STRIP ?= ON
# Quiet by default: the compiler's progress lines and what goes wrong. V=1
# shows the whole log: every command, make's folders, CMake's configure
# output and each finished target.
V ?= 0
ifeq ($(V),1)
  CONFIGURE_OUTPUT :=
  BUILD_VERBOSE := --verbose
  TARGET_MESSAGES := ON
else
  MAKEFLAGS += --no-print-directory
  CONFIGURE_OUTPUT := >/dev/null
  BUILD_VERBOSE :=
  TARGET_MESSAGES := OFF
endif
export V

DEPS = tools/install-deps.sh
CMAKE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSAVINGS_WERROR=$(WERROR) \
  -DCMAKE_TARGET_MESSAGES=$(TARGET_MESSAGES)
CMAKE_BUILD = cmake --build $(BUILD) -j $(JOBS) $(BUILD_VERBOSE)

.PHONY: format-check all build run window pictures test test-sanitize web serve bench bench-web bench-web-keys fuzz-short \
  fuzz-long clean install uninstall deb test-install test-package test-fresh .configure-run .configure-window \
  .configure-all

all: build

# The build folder gains parts as they are asked for and never loses one:
# the first `make run` configures the terminal program alone, `make window`
# adds the window, `make test` (or `make build`) adds the tests and benchmarks.
.configure-run:
	@$(DEPS) run
	@if [ -f $(BUILD)/CMakeCache.txt ]; then $(CMAKE) $(CONFIGURE_OUTPUT); \
	else $(CMAKE) -DSAVINGS_WINDOW=OFF -DSAVINGS_TESTS=OFF -DSAVINGS_BENCH=OFF $(CONFIGURE_OUTPUT); fi

.configure-window:
	@$(DEPS) run window
	@$(CMAKE) -DSAVINGS_WINDOW=ON $(CONFIGURE_OUTPUT)

.configure-all:
	@$(DEPS) run window test
	@$(CMAKE) -DSAVINGS_WINDOW=ON -DSAVINGS_TESTS=ON -DSAVINGS_BENCH=ON $(CONFIGURE_OUTPUT)

build: .configure-all
	@$(CMAKE_BUILD)

run: .configure-run
	@$(CMAKE_BUILD) --target savings catalogues
	@$(BUILD)/savings

window: .configure-window
	@$(CMAKE_BUILD) --target savings-window
	@$(BUILD)/savings-window

# The README's pictures, drawn by the program itself into docs/.
pictures: .configure-window
	@$(CMAKE_BUILD) --target make_pictures
	@mkdir -p docs
	@$(BUILD)/tools/make_pictures docs

# Every test, the installed tree's checks included; skipped tests are named
# at the end with their reasons. What the browser test needs is installed
# here, where its one line before each download is seen (the test's own
# output is shown only when it fails); where it cannot be had (77), the test
# says so itself.
test: build
	@$(DEPS) install
	@frontends/web/install-deps.sh --test || [ $$? -eq 77 ]
	@tools/run-tests.sh $(BUILD) $(JOBS)

# Installs into $(DESTDIR)$(PREFIX), stripped unless STRIP=OFF; `make
# uninstall` removes what the last install wrote, and only with the DESTDIR
# it went to.
install: .configure-window
	@$(CMAKE_BUILD) --target savings savings-window icons catalogues
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" $(if $(filter ON,$(STRIP)),--strip)

uninstall:
	@[ -f $(BUILD)/uninstall.cmake ] || { echo "Nothing to uninstall: $(BUILD) holds no install" >&2; exit 1; }
	@DESTDIR="$(DESTDIR)" cmake -P $(BUILD)/uninstall.cmake

# The Debian package, built with dpkg-buildpackage from a copy of the sources
# in $(BUILD)/deb, where the .deb lands.
deb:
	@$(DEPS) run window package
	@tools/make-deb.sh $(BUILD)/deb $(WERROR)

# An install into a temporary DESTDIR, checked and run from there, and the
# uninstall (`make test` runs the same as its test installed_tree); then the
# Debian package, checked with lintian, unpacked and run.
test-install: .configure-all
	@$(DEPS) install
	@$(CMAKE_BUILD) --target savings savings-window icons catalogues installed_programs_test
	@tools/test-install.sh install $(BUILD)

test-package: .configure-all deb
	@$(DEPS) install
	@$(CMAKE_BUILD) --target installed_programs_test
	@tools/test-install.sh package $(BUILD) $$(ls $(BUILD)/deb/savings_*.deb | grep -v dbgsym)

# The quick start on a fresh machine, as root: a minimal Debian 12 root made
# with mmdebstrap, the checkout's HEAD cloned into it, and there make run,
# make test and make install (tools/test-fresh.sh says how). FRESH_JOBS: the
# build's jobs in the root, by default one per core.
FRESH_JOBS ?= $(shell nproc 2>/dev/null || echo 2)
test-fresh:
	@$(DEPS) fresh
	@tools/test-fresh.sh $(BUILD)-fresh $(FRESH_JOBS)

# The browser version in $(BUILD)/web, and a local server for a look at it.
web: .configure-window
	@$(CMAKE_BUILD) --target sjis_table glyph_table make_icons first_frame_page
	@frontends/web/install-deps.sh
	@frontends/web/build.sh $(BUILD) $(JOBS)

serve: web
	@node frontends/web/serve.mjs $(BUILD)/web $(PORT)

# The page's first visit in headless Chromium: bytes and time to the menu.
bench-web: web
	@frontends/web/install-deps.sh --test
	@node bench/web/first_visit.mjs $(BUILD)/web

# The planner's answer to each key of a set of edits, in headless Chromium:
# median and 95th percentile. OLD=FOLDER alternates its rounds with those
# of another build's web folder, for a "before" in the same minutes.
bench-web-keys: web
	@frontends/web/install-deps.sh --test
	@node bench/web/keystrokes.mjs $(BUILD)/web $(OLD)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@$(DEPS) run window test
	@cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DSAVINGS_WERROR=$(WERROR) \
	  -DSAVINGS_SANITIZE=ON -DSAVINGS_BENCH=OFF -DCMAKE_TARGET_MESSAGES=$(TARGET_MESSAGES) \
	  -DSAVINGS_COMPARE_BUILD=$(abspath $(BUILD)) \
	  $(CONFIGURE_OUTPUT)
	@cmake --build $(BUILD)-sanitize -j $(JOBS) $(BUILD_VERBOSE)
	@tools/run-tests.sh $(BUILD)-sanitize $(JOBS)

# The number benchmarks, each beside the C library's nearest equivalent.
bench: build
	@$(BUILD)/bench/numbers_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@$(BUILD)/bench/calc/calc_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@$(BUILD)/bench/calc/calc_terminal_bench
	@$(BUILD)/bench/terminal/terminal_bench
	@$(BUILD)/bench/terminal/redraw_bench
	@$(BUILD)/bench/plan/plan_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@$(BUILD)/bench/plan/plan_throughput

# The fuzz targets, built with clang, ASan and UBSan, each run for FUZZ_SECONDS
# from its committed seeds (fuzz/corpus/NAME) and what earlier runs found; the
# targets run at once, each on a core of its own, and each one's log
# (TARGET.log in the fuzz build folder) is shown once all have ended. Beside
# them, the page's share address through the planner's wasm module under node
# (plan_address_fuzz, frontends/web/test/plan_address_fuzz.cjs, seeded anew
# each run; its seed is printed).
FUZZ_SECONDS ?= 20
FUZZ_TARGETS = parse_number_fuzz number_format_fuzz program_fuzz input_decoder_fuzz plan_batch_fuzz \
  plan_writers_fuzz
# fuzz-long: every target, FUZZ_SECONDS each if given, else half an hour each.
LONG_FUZZ_SECONDS = $(if $(filter environment command line,$(origin FUZZ_SECONDS)),$(FUZZ_SECONDS),1800)

# $(call run-fuzz,targets,seconds)
define run-fuzz
	@$(DEPS) run fuzz
	@CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAVINGS_FUZZ=ON \
	  -DSAVINGS_WERROR=$(WERROR) -DSAVINGS_WINDOW=OFF -DSAVINGS_TESTS=OFF -DSAVINGS_BENCH=OFF \
	  -DCMAKE_TARGET_MESSAGES=$(TARGET_MESSAGES) $(CONFIGURE_OUTPUT)
	@cmake --build $(BUILD)-fuzz -j $(JOBS) $(BUILD_VERBOSE) --target $(1)
	@pids=""; for target in $(1); do \
	  echo "$$target: $(2) s"; mkdir -p $(BUILD)-fuzz/corpus-$$target; \
	  name=$${target%_fuzz}; dict=""; seeds=""; max_len=259; \
	  [ -f fuzz/$$name.dict ] && dict="-dict=fuzz/$$name.dict"; \
	  [ -d fuzz/corpus/$$name ] && seeds=fuzz/corpus/$$name; \
	  [ $$target = program_fuzz ] && max_len=2048; \
	  [ $$target = plan_batch_fuzz ] && max_len=1024; \
	  $(BUILD)-fuzz/fuzz/$$target -max_total_time=$(2) -max_len=$$max_len -timeout=10 \
	    $$dict -print_final_stats=1 $(BUILD)-fuzz/corpus-$$target $$seeds \
	    >$(BUILD)-fuzz/$$target.log 2>&1 & pids="$$pids $$!"; \
	done; \
	echo "plan_address_fuzz: $(2) s"; \
	frontends/web/test/run-plan-address-fuzz.sh $(BUILD)-fuzz $(2) \
	  >$(BUILD)-fuzz/plan_address_fuzz.log 2>&1 & pids="$$pids $$!"; \
	failed=""; set -- $(1) plan_address_fuzz; for pid in $$pids; do \
	  wait $$pid || failed="$$failed $$1"; \
	  echo "== $$1 (fuzz build folder: $$1.log)"; cat $(BUILD)-fuzz/$$1.log; shift; \
	done; \
	[ -z "$$failed" ] || { echo "Fuzz targets that found a fault or failed:$$failed" >&2; exit 1; }
endef

fuzz-short:
	$(call run-fuzz,$(FUZZ_TARGETS),$(FUZZ_SECONDS))

# Not run by CI.
fuzz-long:
	$(call run-fuzz,$(FUZZ_TARGETS),$(LONG_FUZZ_SECONDS))

clean:
	rm -rf --one-file-system $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz $(BUILD)-fresh

# Every C++ file follows the root .clang-format.
format-check:
	@$(DEPS) format
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
