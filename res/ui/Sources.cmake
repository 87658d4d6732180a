# The files of the window resources' tables, named from res/ui: the library
# res_ui and the build machine's resource generator (tools/rcgen) take the same.
set(ZANDOWA_RES_UI_SOURCES Dialogs.cpp Icons.cpp Menus.cpp Resources.cpp Strings.cpp Version.cpp)
