# Quick start: `make run` starts the calculator in this terminal, `make window`
# in a desktop window, `make test` runs every test. Each first installs any
# missing Debian packages.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 4 ] && n=4; echo $$n)

.PHONY: format-check all deps configure build run window pictures test test-sanitize web serve bench fuzz-short fuzz-long clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/savings

window: build
	@$(BUILD)/savings-window

# The README's pictures, drawn by the program itself into docs/.
pictures: build
	@mkdir -p docs
	@$(BUILD)/tools/make_pictures docs

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The browser version in $(BUILD)/web, and a local server for a look at it.
web: build
	@frontends/web/install-deps.sh
	@frontends/web/build.sh $(BUILD) $(JOBS)

serve: web
	@node frontends/web/serve.mjs $(BUILD)/web 8080

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	@cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DSAVINGS_SANITIZE=ON -DSAVINGS_BENCH=OFF >/dev/null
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
	@CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAVINGS_FUZZ=ON \
	  -DSAVINGS_TESTS=OFF -DSAVINGS_BENCH=OFF >/dev/null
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

fuzz-short: deps
	$(call run-fuzz,$(FUZZ_TARGETS),$(FUZZ_SECONDS))

# Not run by CI.
fuzz-long: deps
	$(call run-fuzz,program_fuzz,$(LONG_FUZZ_SECONDS))

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz

# Every C++ file follows the root .clang-format.
format-check: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
