zole_bench(bench_shadow SOURCES shadow_bench.cpp DEPENDS shadow)
target_link_libraries(bench_shadow PRIVATE test_paths)

# The outline operations at district scale beside GEOS and the straightforward operations
# (the tests' oracle is compiled in).
find_package(GEOS CONFIG QUIET)
if(TARGET GEOS::geos_c)
  zole_bench(bench_district
    SOURCES district_bench.cpp ${PROJECT_SOURCE_DIR}/tests/geometry/outline_oracle.cpp
    DEPENDS shadow GEOS::geos_c)
else()
  message(STATUS "GEOS not found (scripts/setup installs libgeos-dev): bench_district is not built")
endif()
