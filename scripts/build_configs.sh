# Sourced by the scripts that configure a build folder, so the test command and the checks that reuse its
# builds configure them alike. The test command's builds keep line tables only (-g1, -gline-tables-only): the
# sanitizers' and debuggers' stacks still name each function, file and line, the code generated is the same,
# and compiling and linking cost much less than with full debug information.

# The normal build: the game, its tools and content, the tests (precompiled standard headers);
# benchmarks only through their target.
configure_normal_build() {  # build-dir
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMOOR_BENCH=OFF -DQUILLMOOR_PCH=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
}

# The sanitizer build: clang-14 with AddressSanitizer and UndefinedBehaviorSanitizer, the tests one translation
# unit a file with no precompiled header (so a file that does not include what it uses fails here), and the
# fuzz targets over the same kit and game objects.
configure_sanitizer_build() {  # build-dir
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMOOR_SANITIZE=ON -DQUILLMOOR_UNITY_TESTS=OFF \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only
}

# The ThreadSanitizer build of scripts/checks/tsan.sh, which builds only the threaded test programs in it.
configure_thread_sanitizer_build() {  # build-dir
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMOOR_TSAN=ON -DQUILLMOOR_BENCH=OFF \
    -DQUILLMOOR_PCH=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
}
