# The two commands of the README: `make run` and `make test`.
BUILD ?= build
BUILD_GCC ?= build-gcc
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test deps build build-gcc

# Configures a build folder the first time: $(1) the folder, $(2) and $(3) the C and
# C++ compilers, $(4) further CMake options.
configure = if [ ! -f $(1)/build.ninja ]; then \
	  cmake -S . -B $(1) -G Ninja $(CMAKE_FLAGS) $(4) \
	    -DCMAKE_C_COMPILER=$(2) -DCMAKE_CXX_COMPILER=$(3); \
	fi

deps:
	@bash scripts/install-deps.sh

# Everything with clang: the program, the tools, the tests, the fuzzers, the benchmarks.
build: deps
	@$(call configure,$(BUILD),clang,clang++,)
	cmake --build $(BUILD) -j $(JOBS)

# The program and the tests once more with GCC; the fuzzers need clang, and the
# benchmarks are not run by the tests.
build-gcc: deps
	@$(call configure,$(BUILD_GCC),gcc,g++,-DAMBAR_FUZZ=OFF -DAMBAR_BENCH=OFF)
	cmake --build $(BUILD_GCC) -j $(JOBS)

# Only what the run needs: the program and the tool that builds the demo firm.
run: deps
	@$(call configure,$(BUILD),clang,clang++,)
	cmake --build $(BUILD) -j $(JOBS) --target ambar ambarctl
	@bash scripts/run.sh $(BUILD)

test: build build-gcc
	@bash scripts/test.sh $(JOBS) $(BUILD) $(BUILD_GCC)
