zole_bench(bench_shadow SOURCES shadow_bench.cpp DEPENDS shadow)
target_include_directories(bench_shadow PRIVATE ${PROJECT_SOURCE_DIR})
