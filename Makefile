# Quillon! - the two commands of the quick start, and the benchmarks.
JOBS ?= $(shell nproc)
PRESET ?= release
BUILD := build/$(PRESET)
# WERROR=ON turns compiler warnings into errors (CI does); off by default, for compilers that warn where
# ours does not.
WERROR ?= OFF

.PHONY: run test bench deps build clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake --preset $(PRESET) -DQUILLON_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Starts the program against the simulated analyzer, as the instance "makerun" so that the user's own
# settings stay untouched.
run: build
	$(BUILD)/quillon -makerun --port SIM

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/quillon_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/trace_ui/trace_ui_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/trace_ui/waveform_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/trace_ui/print_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/performance_ui/time_graph_bench

clean:
	rm -rf build
