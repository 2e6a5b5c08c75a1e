# The README's two commands are `make run` and `make test`; the other targets are
# their steps.
SHELL := /bin/sh
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: deps build page native run serve test check test-native test-native-asan test-page test-service test-e2e bench clean

deps: node_modules/.package-lock.json
	@./scripts/apt-deps.sh

node_modules/.package-lock.json: package-lock.json
	@./scripts/apt-deps.sh
	npm ci --no-audit --no-fund
	@touch $@

page: deps
	npm run build -w page

native: deps page
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_PAGE_DIST=$(CURDIR)/page/dist
	cmake --build $(BUILD_DIR) -j $(JOBS)

build: page native

# Starts the stand-in service with demo data and opens the desktop window; the
# service stops when the window's process ends.
run: build
	./scripts/run.sh $(BUILD_DIR)/vorn

# Serves the same page to a browser at http://127.0.0.1:8787.
serve: build
	npm run start -w service

# After the page's build (the `page` step): its first paint must stay within
# the size limit (page/scripts/first-paint-size.ts).
check: deps page
	@echo "== clang-format"
	@files=$$(git ls-files '*.cpp' '*.hpp' '*.h' '*.cc'); \
	  if [ -n "$$files" ]; then clang-format --dry-run --Werror $$files; fi
	@echo "== eslint + tsc"
	npm run lint --workspaces --if-present
	npm run typecheck --workspaces --if-present
	@echo "== first paint size"
	npm exec --no -- tsx page/scripts/first-paint-size.ts page/dist

test-native: native
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-native-asan: deps page
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DVORN_PAGE_DIST=$(CURDIR)/page/dist
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS) -L unit

test-page: deps
	npm run test -w page

test-service: deps
	npm run test -w service

test-e2e: build
	./scripts/sandboxed.sh npm run test -w e2e

test: check build test-native test-native-asan test-page test-service test-e2e

bench: build
	./scripts/sandboxed.sh ./bench/run.sh

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) page/dist
