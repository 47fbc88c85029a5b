if(TARGET starter_tables)
    verdigo_fuzz_target(starter_tables SOURCES ${PROJECT_SOURCE_DIR}/fuzz/starter_tables.cpp LIBS starter_tables)
endif()
