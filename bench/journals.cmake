# The journal tables with 100,000 rows: the merged table's fill, its sort by each column and
# its workbook beside libxlsxwriter writing the same cells; the fill and the sort by each
# column of every journal table of the maker's protocol and of the DLMS journal table.
configurator_add_bench(journals_bench ${CMAKE_CURRENT_SOURCE_DIR}/journals/bench_total_events.cpp
                       ${CMAKE_CURRENT_SOURCE_DIR}/journals/bench_journal_models.cpp)
target_link_libraries(journals_bench PRIVATE journals PkgConfig::XLSXWRITER)
