verdigo_fuzz_target(catalogue_db SOURCES ${PROJECT_SOURCE_DIR}/fuzz/catalogue_db.cpp LIBS halvern_db)
