# The framework's collections and controls, driven headless on the in-memory backend.
wagora_test(tui_collection_test ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tui_collection_test.cpp
  LIBS wg_tui)
wagora_test(tui_controls_test ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tui_controls_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tui_text_controls_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tui_list_cluster_test.cpp
  LIBS wg_tui)
