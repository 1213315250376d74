# Sourced by the scripts that configure a build folder, so the test command and the checks that reuse its
# builds configure them alike.

# The normal build: the game, its tools and content, the tests; benchmarks only through their target.
configure_normal_build() {  # build-dir
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMOOR_BENCH=OFF
}

# The sanitizer build: clang-14 with AddressSanitizer and UndefinedBehaviorSanitizer, the tests one translation
# unit a file, and the fuzz targets over the same kit and game objects.
configure_sanitizer_build() {  # build-dir
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMOOR_SANITIZE=ON -DQUILLMOOR_UNITY_TESTS=OFF \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14
}
