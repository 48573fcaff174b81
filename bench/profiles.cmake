# The DLMS profile table filled from a decoded buffer, and its workbook beside libxlsxwriter
# writing the same cells directly.
configurator_add_bench(profiles_bench ${CMAKE_CURRENT_SOURCE_DIR}/profiles/bench_profile_table.cpp)
target_link_libraries(profiles_bench PRIVATE profiles PkgConfig::XLSXWRITER)
