# The protected install, played by two Unix users outside the group (as root only). Its programs
# are wagora, wg_alarm and wg_report built again with one file changed: the data directory of a
# staging root, as make install builds it in; their own data_directory.cpp takes the place of
# the library's (archive members are linked only for symbols still missing).
if(TARGET wagora AND TARGET wg_alarm AND TARGET wg_report)
  string(MD5 tag "${PROJECT_BINARY_DIR}")
  string(SUBSTRING "${tag}" 0 8 tag)
  # Short, so that a path in it fits on a line of a message box.
  set(staging_root "/tmp/wg-${tag}")
  set(staged_dir "${CMAKE_CURRENT_BINARY_DIR}/staged")
  foreach(program wagora wg_alarm wg_report)
    get_target_property(main ${program} SOURCES)
    get_target_property(libs ${program} LINK_LIBRARIES)
    add_executable(staged_${program} ${PROJECT_SOURCE_DIR}/${main}
                   ${PROJECT_SOURCE_DIR}/platform/data_directory.cpp
                   ${CMAKE_CURRENT_LIST_DIR}/staged_sanitizer_options.cpp)
    target_link_libraries(staged_${program} PRIVATE ${libs})
    target_compile_definitions(staged_${program}
      PRIVATE WAGORA_DATA_DIR="${staging_root}/var/games/wagora")
    set_target_properties(staged_${program}
      PROPERTIES OUTPUT_NAME ${program} RUNTIME_OUTPUT_DIRECTORY ${staged_dir})
  endforeach()
  wagora_test(protected_install_e2e_test e2e MAY_SKIP
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/protected_install_e2e_test.cpp LIBS wg_wagora_station)
  target_compile_definitions(protected_install_e2e_test PRIVATE
    STAGING_ROOT="${staging_root}" STAGED_DIR="${staged_dir}"
    WAGORA_SOURCE="${PROJECT_SOURCE_DIR}")
  add_dependencies(protected_install_e2e_test staged_wagora staged_wg_alarm staged_wg_report)
endif()
