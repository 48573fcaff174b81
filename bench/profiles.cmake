# The DLMS profile table filled from a decoded buffer, and its workbook beside libxlsxwriter
# writing the same cells directly.
configurator_add_bench(profiles_bench ${CMAKE_CURRENT_SOURCE_DIR}/profiles/bench_profile_table.cpp)
target_link_libraries(profiles_bench PRIVATE profiles PkgConfig::XLSXWRITER)
# The profile page reading 1,000 records of the maker's load-profile archive from meter-sim,
# unpaced and on a 9600-baud line.
configurator_add_bench(profiles_archive_bench ${CMAKE_CURRENT_SOURCE_DIR}/profiles/bench_archive_read.cpp)
target_link_libraries(profiles_archive_bench PRIVATE profiles dlms connection Qt5::Network Qt5::Widgets)
target_compile_definitions(profiles_archive_bench PRIVATE METER_SIM_EXE="$<TARGET_FILE:meter-sim>"
  METER_SIM_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/support/meter_sim/fixtures")
add_dependencies(profiles_archive_bench meter-sim)
# The profile page with its table shown, reading 20,000 load-profile entries one by one: the
# rows per second and how much slower the last rows come than the first.
configurator_add_bench(profiles_shown_table_bench ${CMAKE_CURRENT_SOURCE_DIR}/profiles/bench_shown_table.cpp)
target_link_libraries(profiles_shown_table_bench PRIVATE profiles dlms Qt5::Widgets)
