# The link's reply path: reply bytes in to the value signal, for a long profile read.
configurator_add_bench(dlms_bench ${CMAKE_CURRENT_SOURCE_DIR}/dlms/bench_profile_read.cpp)
target_link_libraries(dlms_bench PRIVATE dlms meter_sim)
