# Codec hot paths of the cosem library: HDLC frames and A-XDR profile buffers.
configurator_add_bench(cosem_bench ${CMAKE_CURRENT_LIST_DIR}/cosem_bench.cpp)
target_link_libraries(cosem_bench PRIVATE cosem)
