# The journal tables with 100,000 rows: the merged table's fill, its sort by each column and
# its workbook beside libxlsxwriter writing the same cells; the fill and the sort by each
# column of every journal table of the maker's protocol and of the DLMS journal table.
configurator_add_bench(journals_bench ${CMAKE_CURRENT_SOURCE_DIR}/journals/bench_total_events.cpp
                       ${CMAKE_CURRENT_SOURCE_DIR}/journals/bench_journal_models.cpp)
target_link_libraries(journals_bench PRIVATE journals PkgConfig::XLSXWRITER)
# The journal page with its tables shown, reading the maker's archives record by record: the
# merged view's 20,000 rows and the voltage journal's 4,096, in rows per second and how much
# slower the last rows come than the first.
configurator_add_bench(journals_shown_tables_bench ${CMAKE_CURRENT_SOURCE_DIR}/journals/bench_shown_tables.cpp)
target_link_libraries(journals_shown_tables_bench PRIVATE journals dlms Qt5::Widgets)
