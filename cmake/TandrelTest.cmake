find_package(GTest REQUIRED)

# Moc runs only for a target whose sources (or the headers beside them)
# declare a Q_OBJECT: a test target then spends no build step on it.
function(tandrel_moc_only_when_needed target)
  set(needed OFF)
  foreach(src ${ARGN})
    get_filename_component(file ${src} ABSOLUTE)
    get_filename_component(dir ${file} DIRECTORY)
    get_filename_component(base ${file} NAME_WE)
    foreach(candidate ${file} ${dir}/${base}.h)
      if(EXISTS ${candidate})
        file(STRINGS ${candidate} found REGEX "Q_OBJECT" LIMIT_COUNT 1)
        if(found)
          set(needed ON)
        endif()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC ${needed})
endfunction()

# tandrel_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l])
# One GoogleTest executable, run by CTest offscreen with the database templates at hand.
# A test that links the web seams (tandrel_test_web) drives the embedded browser:
# under AddressSanitizer, Qt WebEngine's own library frees some objects with a
# delete of another size than their new. The report is inside Qt, not ours, so
# that one check is off for these tests.
function(tandrel_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tandrel_test_support ${T_LIBS} GTest::gtest)
  tandrel_moc_only_when_needed(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  add_dependencies(${name} db_templates)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TANDREL_DB_TEMPLATE_DIR=${TANDREL_DB_TEMPLATE_DIR};TANDREL_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 300)
  if("tandrel_test_web" IN_LIST T_LIBS)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0")
  endif()
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
