zole_bench(bench_shadow SOURCES shadow_bench.cpp DEPENDS shadow)
target_compile_definitions(bench_shadow PRIVATE ZOLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
