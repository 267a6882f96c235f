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

DEPS = tools/install-deps.sh
CMAKE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSAVINGS_WERROR=$(WERROR)

.PHONY: format-check all build run window pictures test test-sanitize web serve bench bench-web fuzz-short \
  fuzz-long clean install uninstall deb test-install test-package .configure-run .configure-window \
  .configure-all

all: build

# The build folder gains parts as they are asked for and never loses one:
# the first `make run` configures the terminal program alone, `make window`
# adds the window, `make test` (or `make build`) adds the tests and benchmarks.
.configure-run:
	@$(DEPS) run
	@if [ -f $(BUILD)/CMakeCache.txt ]; then $(CMAKE) >/dev/null; \
	else $(CMAKE) -DSAVINGS_WINDOW=OFF -DSAVINGS_TESTS=OFF -DSAVINGS_BENCH=OFF >/dev/null; fi

.configure-window:
	@$(DEPS) run window
	@$(CMAKE) -DSAVINGS_WINDOW=ON >/dev/null

.configure-all:
	@$(DEPS) run window test
	@$(CMAKE) -DSAVINGS_WINDOW=ON -DSAVINGS_TESTS=ON -DSAVINGS_BENCH=ON >/dev/null

build: .configure-all
	@cmake --build $(BUILD) -j $(JOBS)

run: .configure-run
	@cmake --build $(BUILD) -j $(JOBS) --target savings
	@$(BUILD)/savings

window: .configure-window
	@cmake --build $(BUILD) -j $(JOBS) --target savings-window
	@$(BUILD)/savings-window

# The README's pictures, drawn by the program itself into docs/.
pictures: .configure-window
	@cmake --build $(BUILD) -j $(JOBS) --target make_pictures
	@mkdir -p docs
	@$(BUILD)/tools/make_pictures docs

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Installs into $(DESTDIR)$(PREFIX); `make uninstall` with the same DESTDIR
# removes what the last install wrote.
install: .configure-window
	@cmake --build $(BUILD) -j $(JOBS) --target savings savings-window icons
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	@DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

# The Debian package, built with dpkg-buildpackage from a copy of the sources
# in $(BUILD)/deb, where the .deb lands.
deb:
	@$(DEPS) run window package
	@tools/make-deb.sh $(BUILD)/deb $(WERROR)

# An install into a temporary DESTDIR, checked and run from there; then the
# Debian package, checked with lintian, unpacked and run.
test-install: .configure-all
	@$(DEPS) install
	@cmake --build $(BUILD) -j $(JOBS) --target savings savings-window icons installed_programs_test
	@tools/test-install.sh install $(BUILD)

test-package: .configure-all deb
	@$(DEPS) install
	@cmake --build $(BUILD) -j $(JOBS) --target installed_programs_test
	@tools/test-install.sh package $(BUILD) $$(ls $(BUILD)/deb/savings_*.deb | grep -v dbgsym)

# The browser version in $(BUILD)/web, and a local server for a look at it.
web: .configure-window
	@cmake --build $(BUILD) -j $(JOBS) --target sjis_table glyph_table make_icons
	@frontends/web/install-deps.sh
	@frontends/web/build.sh $(BUILD) $(JOBS)

serve: web
	@node frontends/web/serve.mjs $(BUILD)/web $(PORT)

# The page's first visit in headless Chromium: bytes and time to the menu.
bench-web: web
	@frontends/web/install-deps.sh --test
	@node bench/web/first_visit.mjs $(BUILD)/web

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@$(DEPS) run window test
	@cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DSAVINGS_WERROR=$(WERROR) \
	  -DSAVINGS_SANITIZE=ON -DSAVINGS_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@ctest --test-dir $(BUILD)-sanitize --output-on-failure -j $(JOBS)

# The number benchmarks, each beside the C library's nearest equivalent.
bench: build
	@$(BUILD)/bench/numbers_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@$(BUILD)/bench/calc/calc_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@$(BUILD)/bench/calc/calc_terminal_bench

# The fuzz targets, built with clang, ASan and UBSan, each run for FUZZ_SECONDS
# from its committed seeds (fuzz/corpus/NAME) and what earlier runs found.
FUZZ_SECONDS ?= 20
FUZZ_TARGETS = parse_number_fuzz number_format_fuzz program_fuzz input_decoder_fuzz
# fuzz-long: the whole program alone, FUZZ_SECONDS if given, else half an hour.
LONG_FUZZ_SECONDS = $(if $(filter environment command line,$(origin FUZZ_SECONDS)),$(FUZZ_SECONDS),1800)

# $(call run-fuzz,targets,seconds)
define run-fuzz
	@$(DEPS) run fuzz
	@CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAVINGS_FUZZ=ON \
	  -DSAVINGS_WERROR=$(WERROR) -DSAVINGS_WINDOW=OFF -DSAVINGS_TESTS=OFF -DSAVINGS_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS) --target $(1)
	@for target in $(1); do \
	  echo "$$target: $(2) s"; mkdir -p $(BUILD)-fuzz/corpus-$$target; \
	  name=$${target%_fuzz}; dict=""; seeds=""; max_len=259; \
	  [ -f fuzz/$$name.dict ] && dict="-dict=fuzz/$$name.dict"; \
	  [ -d fuzz/corpus/$$name ] && seeds=fuzz/corpus/$$name; \
	  [ $$target = program_fuzz ] && max_len=2048; \
	  $(BUILD)-fuzz/fuzz/$$target -max_total_time=$(2) -max_len=$$max_len -timeout=10 \
	    $$dict -print_final_stats=1 $(BUILD)-fuzz/corpus-$$target $$seeds || exit 1; \
	done
endef

fuzz-short:
	$(call run-fuzz,$(FUZZ_TARGETS),$(FUZZ_SECONDS))

# Not run by CI.
fuzz-long:
	$(call run-fuzz,program_fuzz,$(LONG_FUZZ_SECONDS))

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz

# Every C++ file follows the root .clang-format.
format-check:
	@$(DEPS) format
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
