verdigo_fuzz_target(image_material_records SOURCES ${PROJECT_SOURCE_DIR}/fuzz/image_material_records.cpp LIBS kt2_tables)
