# Window resources: dialog templates, menus, the string table, icons, version data.
file(GLOB RES_UI_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
add_library(res_ui STATIC ${RES_UI_SOURCES})
target_link_libraries(res_ui PUBLIC platform_base res_texts)
