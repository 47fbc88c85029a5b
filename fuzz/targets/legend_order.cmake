verdigo_fuzz_target(legend_order SOURCES ${PROJECT_SOURCE_DIR}/fuzz/legend_order.cpp LIBS vozuruz_commands)
