# The sky-factor check of the slant-plane rules on a site of 60 measuring points.
zole_bench(bench_slant SOURCES slant_bench.cpp DEPENDS slant)
target_link_libraries(bench_slant PRIVATE test_paths)
target_include_directories(bench_slant PRIVATE ${PROJECT_SOURCE_DIR})
