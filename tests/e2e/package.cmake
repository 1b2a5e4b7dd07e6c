# The Debian package of this build, unpacked into a scratch root and run from there.
if(TARGET wagora AND TARGET wg_alarm AND TARGET wg_check AND TARGET wg_report)
  wagora_test(package_e2e_test e2e MAY_SKIP
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/package_e2e_test.cpp LIBS wg_tmux_harness)
  target_compile_definitions(package_e2e_test PRIVATE CPACK_COMMAND="${CMAKE_CPACK_COMMAND}")
  add_dependencies(package_e2e_test wagora wg_alarm wg_check wg_report compressed_docs)
endif()
