# Fonts: the TrueType catalog (fontconfig), faces, extents and native outlines (FreeType).
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/atm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalog_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device_fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enumerate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/face.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native_outline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_text.cpp
)
target_link_libraries(platform PUBLIC Freetype::Freetype PRIVATE Fontconfig::Fontconfig)
