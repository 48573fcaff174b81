# A profile read through a connector over a paced line, against the line's own time.
configurator_add_bench(connection_bench ${CMAKE_CURRENT_SOURCE_DIR}/connection/bench_paced_profile_read.cpp)
target_link_libraries(connection_bench PRIVATE connection dlms Qt5::Network)
target_compile_definitions(connection_bench PRIVATE METER_SIM_EXE="$<TARGET_FILE:meter-sim>")
add_dependencies(connection_bench meter-sim)
