# The USER layer (windows, queue, dialogs, controls, menus), the view seam and the
# null backend, all inside the platform library; the test fixture and the Qt
# backend as libraries of their own.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/accel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/atoms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/classes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/combobox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/scrollbar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/static.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filedlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/metrics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msgbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progman.cpp
  ${CMAKE_CURRENT_LIST_DIR}/queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../view/backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../view/null_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../view/qt_module.cpp
)

# The Session fixture for tests of anything built on the layer.
add_library(platform_testing STATIC ${CMAKE_CURRENT_LIST_DIR}/../testing/session.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../testing/dde_scripts.cpp)
target_include_directories(platform_testing PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(platform_testing PUBLIC platform)

add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/../qt ${CMAKE_CURRENT_BINARY_DIR}/qt)
