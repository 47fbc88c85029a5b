verdigo_fuzz_target(hedron_record SOURCES ${PROJECT_SOURCE_DIR}/fuzz/hedron_record.cpp LIBS ktmath2_hedron test_support_geometry)
