verdigo_fuzz_target(xml_document SOURCES ${PROJECT_SOURCE_DIR}/fuzz/xml_document.cpp LIBS halvern_db)
