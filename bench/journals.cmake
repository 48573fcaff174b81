# The merged journal table with 100,000 events: its fill, its sort by each column, and its
# workbook beside libxlsxwriter writing the same cells directly.
configurator_add_bench(journals_bench ${CMAKE_CURRENT_SOURCE_DIR}/journals/bench_total_events.cpp)
target_link_libraries(journals_bench PRIVATE journals PkgConfig::XLSXWRITER)
