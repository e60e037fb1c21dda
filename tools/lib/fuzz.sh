# The fuzz targets: the file readers built for this machine with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer (tests/fuzz/targets), their
# first inputs and how one target is run. Sourced by tools/fuzz.

PLAKORA_FUZZ_TARGETS=(page options archive packed_dib keyed_image midi)
PLAKORA_FUZZ_TARGETS+=(dib_section)
PLAKORA_FUZZ_BUILD="$PLAKORA_BUILD/fuzz"
PLAKORA_FUZZ_SOURCE="$PLAKORA_ROOT/tests/fuzz"

# Builds the targets (configuring once) and writes their seeds from the
# build's data folder and the album's own writers.
plakora_fuzz_build() {
    if [ ! -f "$PLAKORA_FUZZ_BUILD/CMakeCache.txt" ]; then
        cmake -S "$PLAKORA_FUZZ_SOURCE/targets" -B "$PLAKORA_FUZZ_BUILD" -G "Unix Makefiles" \
            -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= >/dev/null
    fi
    cmake --build "$PLAKORA_FUZZ_BUILD" -j "$(nproc)" -- --no-print-directory >/dev/null
    rm -rf "$PLAKORA_FUZZ_BUILD/seeds"
    "$PLAKORA_FUZZ_BUILD/fuzz_seeds" "$PLAKORA_FUZZ_BUILD/seeds" "$PLAKORA_BUILD/dist"
}

plakora_fuzz_dictionary() {
    case "$1" in
        packed_dib | keyed_image) echo "$PLAKORA_FUZZ_SOURCE/dict/image.dict" ;;
        dib_section) echo "$PLAKORA_FUZZ_SOURCE/dict/image.dict" ;;
        *) echo "$PLAKORA_FUZZ_SOURCE/dict/$1.dict" ;;
    esac
}

# The longest input a target is given. The keyed-image target's work grows
# with every pixel; its seeds are cropped stickers a few kilobytes long.
plakora_fuzz_max_len() {
    case "$1" in
        keyed_image) echo 8192 ;;
        *) echo 65536 ;;
    esac
}

# Whether the name is one of the targets.
plakora_fuzz_known() {
    local t
    for t in "${PLAKORA_FUZZ_TARGETS[@]}"; do
        [ "$t" = "$1" ] && return 0
    done
    return 1
}

# plakora_fuzz_run TARGET SECONDS CORPUS ARTIFACTS LOG: fuzzes for that long,
# growing the corpus folder from the seeds and every saved regression, and
# saves what fails into the artifacts folder. Its status is libFuzzer's.
plakora_fuzz_run() {
    local target=$1 seconds=$2 corpus=$3 artifacts=$4 log=$5
    mkdir -p "$corpus" "$artifacts" "$PLAKORA_FUZZ_SOURCE/regressions/$target"
    "$PLAKORA_FUZZ_BUILD/fuzz_$target" -max_total_time="$seconds" -max_len="$(plakora_fuzz_max_len "$target")" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -dict="$(plakora_fuzz_dictionary "$target")" \
        -artifact_prefix="$artifacts/" "$corpus" "$PLAKORA_FUZZ_BUILD/seeds/$target" \
        "$PLAKORA_FUZZ_SOURCE/regressions/$target" >"$log" 2>&1
}

# plakora_fuzz_replay TARGET LOG: runs every seed and saved regression once.
plakora_fuzz_replay() {
    local target=$1 log=$2 inputs=()
    mkdir -p "$PLAKORA_FUZZ_SOURCE/regressions/$target"
    mapfile -t inputs < <(find "$PLAKORA_FUZZ_BUILD/seeds/$target" "$PLAKORA_FUZZ_SOURCE/regressions/$target" \
        -type f ! -name '*.md' | sort)
    "$PLAKORA_FUZZ_BUILD/fuzz_$target" -runs=1 -timeout=10 "${inputs[@]}" >"$log" 2>&1
}

# The figures of a run's log: executions, and the edges and features reached.
plakora_fuzz_figure() {
    local log=$1 what=$2
    case "$what" in
        execs) sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1 ;;
        cov) grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' ;;
        ft) grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' ;;
    esac
}

# The line coverage each target's corpus, seeds and saved regressions reach
# in the readers' sources, from a build of the targets that counts lines.
plakora_fuzz_coverage() {
    local build="$PLAKORA_BUILD/fuzz-coverage" t inputs
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$PLAKORA_FUZZ_SOURCE/targets" -B "$build" -G "Unix Makefiles" \
            -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= -DPLAKORA_FUZZ_COVERAGE=ON >/dev/null
    fi
    cmake --build "$build" -j "$(nproc)" -- --no-print-directory >/dev/null
    for t in "$@"; do
        rm -f "$build/$t".prof*
        inputs=()
        for folder in "$PLAKORA_FUZZ_BUILD/corpus/$t" "$PLAKORA_FUZZ_BUILD/seeds/$t" \
                      "$PLAKORA_FUZZ_SOURCE/regressions/$t"; do
            [ -d "$folder" ] && inputs+=("$folder")
        done
        LLVM_PROFILE_FILE="$build/$t.profraw" "$build/fuzz_$t" -runs=0 "${inputs[@]}" >/dev/null 2>&1 || true
        llvm-profdata merge -sparse "$build/$t.profraw" -o "$build/$t.profdata"
        # Per function: the ones the bytes go through, and those never
        # entered (the writers and the file's own opening, which the
        # targets leave to the edge).
        llvm-cov report "$build/fuzz_$t" -instr-profile="$build/$t.profdata" -show-functions \
            "$(plakora_fuzz_reader "$t")" | grep '^_Z' | c++filt | awk -v t="$t" '
            { lines = $(NF-5); missed = $(NF-4)
              key = $0; sub(/ +[0-9][0-9.%]* .*$/, "", key)
              if (key in seen) next
              seen[key] = 1
              name = key; sub(/\(.*/, "", name)
              if (lines == missed) { idle = idle (idle == "" ? "" : ", ") name; next }
              total += lines; reached += lines - missed }
            END { printf "fuzz_%s_lines: %d of %d (%.0f%%) in the functions it enters\n", t, reached, total,
                         total ? 100 * reached / total : 0
                  if (idle != "") printf "fuzz_%s_not_entered: %s\n", t, idle }'
    done
}

# The sources each target reads through, for its coverage.
plakora_fuzz_reader() {
    case "$1" in
        page) echo "$PLAKORA_ROOT/pages/PageFile.cpp" ;;
        options) echo "$PLAKORA_ROOT/support/OptionsFile.cpp" ;;
        archive) echo "$PLAKORA_ROOT/files/Archive.cpp" ;;
        packed_dib) echo "$PLAKORA_ROOT/graphics/PackedDIB.cpp" ;;
        keyed_image) echo "$PLAKORA_ROOT/graphics/KeyedImage.cpp" ;;
        midi) echo "$PLAKORA_ROOT/audio/MidiFile.cpp" ;;
        dib_section) echo "$PLAKORA_ROOT/graphics/DIBSection.cpp" ;;
    esac
}
