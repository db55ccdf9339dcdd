# The recalculation of a point list on the sample site beside the same run on the
# straightforward outline operations (the tests' oracle is compiled in).
zole_bench(bench_sky
  SOURCES sky_bench.cpp ${PROJECT_SOURCE_DIR}/tests/geometry/outline_oracle.cpp
  DEPENDS sky study)
target_link_libraries(bench_sky PRIVATE test_paths)
target_include_directories(bench_sky PRIVATE ${PROJECT_SOURCE_DIR})
