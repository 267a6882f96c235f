# Quick start: `make run` starts the calculator in this terminal, `make window`
# in a desktop window, `make test` runs every test. Each first installs any
# missing Debian packages.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 4 ] && n=4; echo $$n)

.PHONY: all deps configure build run window pictures test test-sanitize clean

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
	@$(BUILD)/frontends/raster/make_pictures docs

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	@cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DSAVINGS_SANITIZE=ON -DSAVINGS_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@ctest --test-dir $(BUILD)-sanitize --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize
