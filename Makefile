# Thin wrapper over CMake; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build play test clean format gallery bench fuzz install uninstall deb deb-check \
	check-sanitize soak audio-preview web-deps web web-check serve-web test-web

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/mirewade

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

# Formats the C++ sources with the repository's .clang-format.
format:
	@find src tests tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Contact sheet of every generated picture, labelled with its number.
gallery: build
	$(BUILD)/assetgen --gallery docs/gallery.png
	$(BUILD)/assetgen --gallery docs/showcase.png 157,109,237,198,187,161
	cmake --build $(BUILD) --target contactsheet
	scripts/worlds-sheet $(BUILD) docs/worlds-sheet.png

# Every tune and effect rendered to WAV under $(BUILD)/audio-preview, with
# summary.md: length, sections, tempo, key, loudness, peak and a waveform per tune.
audio-preview: build
	@cmake --build $(BUILD) -j $(JOBS) --target audiopreview
	@mkdir -p $(BUILD)/audio-preview
	$(BUILD)/audiopreview $(BUILD)/data $(BUILD)/audio-preview

# Installs the game, its data and the desktop files under PREFIX.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Removes every file the last install wrote (CMake's install manifest).
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "uninstall: nothing installed from $(BUILD)"; exit 1; }
	@xargs -d '\n' rm -fv < $(BUILD)/install_manifest.txt
	@xargs -d '\n' -n1 dirname < $(BUILD)/install_manifest.txt | grep '/share/mirewade' | sort -ur \
		| xargs -r -d '\n' rmdir --ignore-fail-on-non-empty
	@rm -f $(BUILD)/install_manifest.txt

# The Debian package build-deb/mirewade_VERSION_ARCH.deb, built by Debian's own
# tools from debian/ in a build directory of its own (build-deb/obj, kept
# between runs); its changelog is made from CHANGELOG.md for the build. deb-check lints,
# installs, runs and purges it (as root: CI).
deb:
	@bash scripts/install-deps --deb
	@mkdir -p build-deb
	@scripts/deb-changelog > debian/changelog
	dpkg-buildpackage --build=binary --no-sign --no-pre-clean -j$(JOBS) \
		--buildinfo-option=-ubuild-deb --changes-option=-ubuild-deb \
		--buildinfo-file=build-deb/mirewade.buildinfo --changes-file=build-deb/mirewade.changes
	@dh_clean && rm -f debian/changelog  # debhelper's staging tree; build-deb/obj stays

deb-check: deb
	@bash scripts/deb-check build-deb

# Every test suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (gcc), in its own build directory; any report fails the run. Leaks are
# checked by the soak: windowed runs leave allocations of the X11 and D-Bus
# libraries SDL unloads at exit, which cannot be told apart or suppressed.
SANITIZE_BUILD ?= build-sanitize
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
check-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIREWADE_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# libFuzzer targets of the file readers (clang), FUZZ_SECONDS each, seeded
# from the generated level files; findings land in $(FUZZ_BUILD)/findings.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: build
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DMIREWADE_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@bash fuzz/run.sh $(FUZZ_BUILD) $(BUILD)/data $(FUZZ_SECONDS)

# Headless passes per second, start-up and world entry times, then the
# waiting game's CPU use and frame period under Xvfb.
bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target bench frame_clock
	$(BUILD)/bench/bench --data $(BUILD)/data
	bash bench/idle.sh $(BUILD) 30

# Long random-input soak under the sanitizers: worlds 0 to 12 and the front
# end, SOAK_PASSES passes each, in two processes (one per core).
SOAK_PASSES ?= 72000
SOAK_SEED ?= 1
soak: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIREWADE_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target soak assets levels
	@$(SANITIZER_ENV) $(SANITIZE_BUILD)/bench/soak --data $(SANITIZE_BUILD)/data \
		--passes $(SOAK_PASSES) --seed $(SOAK_SEED) --worlds 0-6 --no-front-end \
		> $(SANITIZE_BUILD)/soak-a.txt 2>&1 & a=$$!; \
	$(SANITIZER_ENV) $(SANITIZE_BUILD)/bench/soak --data $(SANITIZE_BUILD)/data \
		--passes $(SOAK_PASSES) --seed $$(($(SOAK_SEED) + 1)) --worlds 7-12 \
		> $(SANITIZE_BUILD)/soak-b.txt 2>&1 & b=$$!; \
	wait $$a; ra=$$?; wait $$b; rb=$$?; \
	cat $(SANITIZE_BUILD)/soak-a.txt $(SANITIZE_BUILD)/soak-b.txt; \
	test $$ra -eq 0 && test $$rb -eq 0

# The browser build in $(WEB_BUILD)/site: the game in WebAssembly, its data
# from the host build with the tunes rendered to OGG (in packages made by
# Emscripten's file packager), the page and its service worker. The SDL
# libraries are built for it once, from Debian's sources (tools/web/build-deps.sh).
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
WEB_ENV = NODE_PATH=/usr/share/nodejs
web-deps:
	@bash scripts/install-web-deps
	@tools/web/build-deps.sh $(WEB_BUILD)

# Compiles every game source with Emscripten's compiler and library, without
# linking: src/ stays within what that C++ library supports.
web-check: web-deps
	@$(WEB_ENV) emcmake cmake -S tools/web -B $(WEB_BUILD)/game -DCMAKE_BUILD_TYPE=Release \
		-DWEB_DEPS=$(abspath $(WEB_BUILD))/deps/prefix >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD)/game -j $(JOBS) --target mirewade_objects

web: configure web-check
	@cmake --build $(BUILD) -j $(JOBS) --target mirewade assets levels
	@$(WEB_ENV) cmake --build $(WEB_BUILD)/game -j $(JOBS)
	@rm -rf $(WEB_BUILD)/site && mkdir -p $(WEB_BUILD)/site
	@cp $(WEB_BUILD)/game/mirewade.js $(WEB_BUILD)/game/mirewade.wasm tools/web/page/* $(WEB_BUILD)/site/
	@tools/web/pack-data.sh $(BUILD)/data $(WEB_BUILD)
	@echo "web: open http://127.0.0.1:$(WEB_PORT)/ after make serve-web"

# Serves the browser build on this machine only.
serve-web: web
	python3 tools/web/serve.py $(WEB_BUILD)/site --port $(WEB_PORT)

# Plays the browser build in headless Chromium (tools/web/test/).
test-web: web
	@bash tools/web/test/run.sh $(BUILD) $(WEB_BUILD)
