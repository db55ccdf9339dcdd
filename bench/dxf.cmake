zole_bench(bench_dxf SOURCES dxf_bench.cpp DEPENDS dxf)
