# The framework's collections and controls, driven headless on the in-memory backend.
wagora_test(tui_collection_test ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tui_collection_test.cpp
  LIBS wg_tui)
