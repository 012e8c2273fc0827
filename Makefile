# The two commands of the README: `make run` and `make test`. The rest serves developers.
JOBS ?= $(shell nproc)
SECONDS_PER_TARGET ?= 60

.PHONY: all deps build test run stick fuzz bench format clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

test: deps
	@tools/run-tests.sh

run: deps
	@JOBS=$(JOBS) tools/run.sh

# make stick DEVICE=/path/to/mounted/stick: a Release build installed onto the stick (the simulated one without DEVICE)
stick: deps
	@JOBS=$(JOBS) tools/make-stick.sh $(if $(DEVICE),--to "$(DEVICE)")

fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DVORA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DVORA_FUZZ_SECONDS=$(SECONDS_PER_TARGET)
	cmake --build build-fuzz -j $(JOBS)
	cd build-fuzz && ctest --output-on-failure -L fuzz

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORA_BUILD_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@tools/run-benchmarks.sh build-bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-tsan build-fuzz build-bench
