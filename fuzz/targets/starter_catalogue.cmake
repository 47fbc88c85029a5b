verdigo_fuzz_target(starter_catalogue SOURCES ${PROJECT_SOURCE_DIR}/fuzz/starter_catalogue.cpp LIBS halvern_db PkgConfig::GSF)
