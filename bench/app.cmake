# The whole window reading the 4,800-entry load profile of the maker's 7.6 meter from
# meter-sim over unpaced loopback TCP, its table shown: from the read action to the last row.
configurator_add_bench(app_window_profile_bench ${CMAKE_CURRENT_SOURCE_DIR}/app/bench_window_profile_read.cpp)
target_link_libraries(app_window_profile_bench PRIVATE app fakes test_support Qt5::Test Qt5::Network
                      Qt5::SerialPort)
target_compile_definitions(app_window_profile_bench PRIVATE METER_SIM_EXE="$<TARGET_FILE:meter-sim>"
  METER_SIM_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/support/meter_sim/fixtures")
add_dependencies(app_window_profile_bench meter-sim)
