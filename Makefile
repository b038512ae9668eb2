# The two set-up commands: `make run` (install, build, play) and `make test` (install, build, test).
# `make install PREFIX=DIR` installs the game under DIR (DESTDIR is honoured); `make package`
# builds the Debian package into $(BUILD)/package. `make web` builds the browser build into
# build/web, `make web-serve` serves it on localhost, `make web-test` tests it in headless Chromium.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all bootstrap build run test bench asan clean install package architecture web web-serve \
  web-test

all: build

bootstrap:
	@bash scripts/bootstrap

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: bootstrap $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/src/spellwave $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done

install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cmake --build $(BUILD) --target package

asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DSPELLWAVE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# The libraries and what each links, drawn from the build (docs/ARCHITECTURE.md shows it);
# needs Graphviz's dot.
architecture: $(BUILD)/CMakeCache.txt
	cmake --graphviz=$(BUILD)/architecture/libraries.dot -S . -B $(BUILD) >/dev/null
	@command -v dot >/dev/null || { echo "architecture: Graphviz's dot is not installed (apt install graphviz)" >&2; exit 1; }
	dot -Tsvg $(BUILD)/architecture/libraries.dot -o docs/libraries.svg

WEB_PORT ?= 8080

web:
	@bash scripts/web-bootstrap
	JOBS=$(JOBS) bash scripts/web-build

web-serve: web
	@echo "serving build/web on http://localhost:$(WEB_PORT)/"
	python3 -m http.server --bind 127.0.0.1 --directory build/web $(WEB_PORT)

web-test: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error && npm test

clean:
	rm -rf build build-asan build-web
