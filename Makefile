# Quick start: `make run` starts the calculator in this terminal, `make test`
# runs every test. Both first install any missing Debian packages.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 4 ] && n=4; echo $$n)

.PHONY: all deps configure build run test test-sanitize web serve clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/savings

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

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize
