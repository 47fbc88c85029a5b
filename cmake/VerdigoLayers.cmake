# The layers of the tree, as the build sees them.
#
# Every subsystem folder is one library. A library names the libraries it may
# use (DEPS); its sources see, through a private include tree of symbolic
# links, only its own folder and the folders of those libraries, all named
# from the repository root ("core/util/CAD_Msg.h"). An include of a higher
# layer's header therefore fails to compile, and a call into a higher layer
# fails to link in the folder's own test program.
#
# Folder libraries are shared libraries of their own (VERDIGO_SHARED_FOLDERS,
# the default), linked with --no-undefined where the toolchain allows it, so
# that a call into a higher layer fails to link the folder itself; every
# program then shares one copy of each folder instead of carrying the objects
# of every folder below it (a sanitized build of the suite needs a few
# gigabytes instead of tens). With VERDIGO_SHARED_FOLDERS off they are object
# libraries linked into every program that uses them, as a deliverable is. The
# test support and fuzz support folders stay object libraries linked into
# each program. A
# deliverable (Kt2, HalvernUtil, KtMath2) is one shared library: made of its
# folders' objects, or over its folders' shared libraries.

set(VERDIGO_GEN_DIR ${CMAKE_BINARY_DIR}/gen)
# Starts one window test on a virtual X server of its own.
set(VERDIGO_XVFB_TEST ${PROJECT_SOURCE_DIR}/tools/xvfb-test.sh)
file(MAKE_DIRECTORY ${VERDIGO_GEN_DIR})

# The include tree of a target: <build>/inc/<target>/<folder> -> <source>/<folder>.
function(_verdigo_include_tree target)
    get_target_property(folders ${target} VERDIGO_FOLDERS)
    set(tree ${CMAKE_BINARY_DIR}/inc/${target})
    file(REMOVE_RECURSE ${tree})
    foreach(folder IN LISTS folders)
        # A folder inside another folder of the list comes with that one's link.
        set(inside FALSE)
        foreach(outer IN LISTS folders)
            string(FIND "${folder}" "${outer}/" at)
            if(at EQUAL 0)
                set(inside TRUE)
            endif()
        endforeach()
        if(inside)
            continue()
        endif()
        get_filename_component(parent ${tree}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${tree}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PRIVATE ${tree} ${VERDIGO_GEN_DIR})
endfunction()

# Collects the folders and folder objects of DEPS into the target's properties.
function(_verdigo_take_deps target)
    get_target_property(folders ${target} VERDIGO_FOLDERS)
    set(objects "")
    foreach(dep IN LISTS ARGN)
        if(NOT TARGET ${dep})
            message(FATAL_ERROR "${target}: unknown dependency ${dep}")
        endif()
        get_target_property(depFolders ${dep} VERDIGO_FOLDERS)
        if(depFolders)
            list(APPEND folders ${depFolders})
        endif()
        get_target_property(type ${dep} TYPE)
        if(type STREQUAL "OBJECT_LIBRARY")
            get_target_property(depObjects ${dep} VERDIGO_OBJECTS)
            list(APPEND objects ${dep} ${depObjects})
        endif()
        target_link_libraries(${target} PUBLIC ${dep})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    list(REMOVE_DUPLICATES objects)
    set_target_properties(${target} PROPERTIES VERDIGO_FOLDERS "${folders}" VERDIGO_OBJECTS "${objects}")
endfunction()

# A shared library of the suite resolves every symbol it uses at its own link.
# Not with clang's sanitizers: their runtime is linked into programs only.
function(_verdigo_no_undefined target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (VERDIGO_SANITIZE OR VERDIGO_FUZZ))
        return()
    endif()
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

# verdigo_library(<name> [SHARED] FOLDER <folder> SOURCES ... [DEPS ...]
#                 [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
function(verdigo_library name)
    cmake_parse_arguments(ARG "SHARED" "FOLDER" "SOURCES;DEPS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    if(NOT ARG_SHARED AND VERDIGO_SHARED_FOLDERS AND NOT ARG_FOLDER MATCHES "^(tests|fuzz)(/|$)")
        set(ARG_SHARED TRUE)
    endif()
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
        # Compiled alike in either form, for the compiler cache.
        set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
        _verdigo_no_undefined(${name})
    else()
        add_library(${name} OBJECT ${ARG_SOURCES})
    endif()
    set_target_properties(${name} PROPERTIES VERDIGO_FOLDERS "${ARG_FOLDER}" VERDIGO_OBJECTS "")
    _verdigo_take_deps(${name} ${ARG_DEPS})
    if(ARG_PUBLIC_LIBS)
        target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
    endif()
    if(ARG_PRIVATE_LIBS)
        target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LIBS})
    endif()
    _verdigo_include_tree(${name})
endfunction()

# verdigo_deliverable(<name> PARTS <folder libraries>): one shared library of
# the parts' objects. Consumers link the deliverable, never its parts.
function(verdigo_deliverable name)
    cmake_parse_arguments(ARG "" "" "PARTS" ${ARGN})
    set(empty ${VERDIGO_GEN_DIR}/deliverable_${name}.cpp)
    # Written only when it changes: a new time on it would build every
    # deliverable again at each configure.
    file(CONFIGURE OUTPUT ${empty} CONTENT "// ${name}: made of its folders' objects.\n")
    add_library(${name} SHARED ${empty})
    set(folders "")
    set(outside "")
    foreach(part IN LISTS ARG_PARTS)
        get_target_property(partFolders ${part} VERDIGO_FOLDERS)
        list(APPEND folders ${partFolders})
        get_target_property(partType ${part} TYPE)
        if(partType STREQUAL "SHARED_LIBRARY")
            target_link_libraries(${name} PUBLIC ${part})
            continue()
        endif()
        target_link_libraries(${name} PRIVATE ${part})
        # The suite's shared libraries the parts use stay visible to the
        # deliverable's consumers; outside libraries stay private.
        get_target_property(partLinks ${part} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS partLinks)
            if(TARGET ${link})
                get_target_property(linkType ${link} TYPE)
                get_target_property(linkFolders ${link} VERDIGO_FOLDERS)
                if(linkType STREQUAL "SHARED_LIBRARY" AND linkFolders)
                    list(APPEND outside ${link})
                endif()
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    list(REMOVE_DUPLICATES outside)
    if(outside)
        target_link_libraries(${name} PUBLIC ${outside})
    endif()
    set_target_properties(${name} PROPERTIES VERDIGO_FOLDERS "${folders}" VERDIGO_OBJECTS "")
endfunction()

# verdigo_program(<target> SOURCES ... LIBS ...): a program of the suite, a
# benchmark or a test program, with the same include rules. A folder library
# in LIBS brings the objects of the folders below it.
function(verdigo_program target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    set_target_properties(${target} PROPERTIES VERDIGO_FOLDERS "" VERDIGO_OBJECTS "")
    _verdigo_take_deps(${target} ${ARG_LIBS})
    get_target_property(objects ${target} VERDIGO_OBJECTS)
    if(objects)
        target_link_libraries(${target} PRIVATE ${objects})
    endif()
    _verdigo_include_tree(${target})
endfunction()

# _verdigo_test_folder(<target>): the test program starts in the folder of its
# sources, whichever folder it is run from, so that its fixtures (tests/data,
# pinned fonts) are found by the same relative names as under CTest. The move
# runs before every other static initialiser, since some of those already
# resolve fixture paths. One small generated file a program, so that the
# program's own objects compile alike in every clone (the compiler cache).
function(_verdigo_test_folder target)
    set(out ${VERDIGO_GEN_DIR}/test_folder_${target}.cpp)
    file(WRITE ${out}.new "// Generated: ${target} starts in the folder of its sources.\n"
        "#include <unistd.h>\n#include <cstdio>\n#include <cstdlib>\n\n"
        "namespace {\n"
        "__attribute__((constructor(101))) void VerdigoEnterTestFolder()\n{\n"
        "    if (::chdir(\"${CMAKE_CURRENT_SOURCE_DIR}\") != 0) {\n"
        "        std::perror(\"${target}: cannot enter ${CMAKE_CURRENT_SOURCE_DIR}\");\n"
        "        std::exit(2);\n    }\n}\n} // namespace\n")
    file(COPY_FILE ${out}.new ${out} ONLY_IF_DIFFERENT)
    file(REMOVE ${out}.new)
    target_sources(${target} PRIVATE ${out})
endfunction()

# verdigo_add_tests(<target> SOURCES ... LIBS <libraries under test and support>
#                   [LABELS ...]): one GoogleTest program, registered with CTest.
# verdigo_add_tests(<target> SOURCES ... [LIBS ...] [LABELS ...] [SERIAL <filter>]):
# a test program whose cases CTest runs one by one; the cases the gtest
# filter SERIAL names run with nothing beside them (a case that needs the
# machine to itself, such as one that no other test's program may watch).
function(verdigo_add_tests target)
    cmake_parse_arguments(ARG "" "SERIAL" "SOURCES;LIBS;LABELS" ${ARGN})
    verdigo_program(${target} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    _verdigo_test_folder(${target})
    # "milestone" marks the tests that run as on a user's desktop, under a
    # window manager (tools/xvfb-test.sh). It is told by the environment, not
    # as a second label: the discovered tests' properties reach CTest as one
    # flat list, in which a list of labels would fall apart.
    set(labels ${ARG_LABELS})
    set(wm "")
    if("milestone" IN_LIST labels)
        list(REMOVE_ITEM labels milestone)
        set(wm ENVIRONMENT VERDIGO_XVFB_WM=openbox)
    endif()
    list(LENGTH labels labelCount)
    if(labelCount GREATER 1)
        message(FATAL_ERROR "${target}: one CTest label a test program (${labels})")
    endif()
    set(props "")
    if(labels OR wm)
        set(props PROPERTIES)
        if(labels)
            list(APPEND props LABELS ${labels})
        endif()
        list(APPEND props ${wm})
    endif()
    # Window tests run side by side, each on a virtual X server of its own;
    # so do the tests of what the toolkit draws and measures on a display
    # without a person's input ("display").
    if("gui" IN_LIST ARG_LABELS OR "display" IN_LIST ARG_LABELS)
        set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${VERDIGO_XVFB_TEST})
    endif()
    if(ARG_SERIAL)
        gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
            DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ARG_SERIAL}" ${props})
        if(NOT props)
            set(props PROPERTIES)
        endif()
        gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
            DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_SERIAL}" ${props} RUN_SERIAL TRUE)
    else()
        gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
            DISCOVERY_TIMEOUT 60 ${props})
    endif()
endfunction()

# verdigo_gui_test(NAME <name> COMMAND <command> [args...]): a test of a
# program on the display, on a virtual X server of its own (tools/xvfb-test.sh),
# labelled "gui"; further properties with set_tests_properties.
function(verdigo_gui_test)
    cmake_parse_arguments(ARG "" "NAME" "COMMAND" ${ARGN})
    add_test(NAME ${ARG_NAME} COMMAND ${VERDIGO_XVFB_TEST} ${ARG_COMMAND})
    set_tests_properties(${ARG_NAME} PROPERTIES LABELS gui)
endfunction()

# verdigo_embed_file(<target> <symbol> <file>): the bytes of file, as
# `extern const unsigned char <symbol>[]` and `extern const unsigned long
# <symbol>_size`, compiled into target (pictures of a deliverable's resources).
function(verdigo_embed_file target symbol file)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" length)
    math(EXPR size "${length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
    set(out ${VERDIGO_GEN_DIR}/embed_${symbol}.cpp)
    file(WRITE ${out}.new "// Generated from ${file}.\nextern const unsigned char ${symbol}[] = {\n${bytes}\n};\n"
        "extern const unsigned long ${symbol}_size = ${size};\n")
    file(COPY_FILE ${out}.new ${out} ONLY_IF_DIFFERENT)
    file(REMOVE ${out}.new)
    target_sources(${target} PRIVATE ${out})
endfunction()
