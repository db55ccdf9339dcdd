# Shadow times at points and the compliance check, exact (from the sun's path) beside the
# sampled evaluation they replaced (the tests' oracle is compiled in).
zole_bench(bench_points
  SOURCES points_bench.cpp ${PROJECT_SOURCE_DIR}/tests/evaluation/sampled_shadow_oracle.cpp
  DEPENDS evaluation)
target_link_libraries(bench_points PRIVATE test_paths)
