# A profile read through a connector over a paced line (TCP and a socat pty, 9600 and
# 115200 baud; the link's information field and the largest), against the line's own time,
# with the time of each exchange split up.
configurator_add_bench(connection_bench ${CMAKE_CURRENT_SOURCE_DIR}/connection/bench_paced_profile_read.cpp)
target_link_libraries(connection_bench PRIVATE connection dlms Qt5::Network Qt5::SerialPort)
target_compile_definitions(connection_bench PRIVATE METER_SIM_EXE="$<TARGET_FILE:meter-sim>"
  METER_SIM_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/support/meter_sim/fixtures")
add_dependencies(connection_bench meter-sim)
