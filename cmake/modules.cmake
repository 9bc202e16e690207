# The modules and the one-way arrows between them. A module's sources see, on their include path,
# only the modules that it may use: each target gets a folder of its own holding links to those
# modules' source folders, so that an include against the arrows is not found and fails the
# compile.
set(PLATEAU_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../src)
cmake_path(NORMAL_PATH PLATEAU_SOURCES)

# The modules that each may use, itself included.
set(PLATEAU_VOIT_state state)
set(PLATEAU_VOIT_console console)
set(PLATEAU_VOIT_board board state console)
set(PLATEAU_VOIT_statefile statefile state console)
set(PLATEAU_VOIT_images images state board)
set(PLATEAU_VOIT_session session state board statefile images)
# A front end: everything below it, and never another front end.
set(PLATEAU_VOIT_dialogue dialogue state console board statefile images session)
set(PLATEAU_VOIT_ecran ecran state console board statefile images session)
set(PLATEAU_VOIT_page page state console board statefile images session)
# The entry point, which picks a front end.
set(PLATEAU_VOIT_principal principal dialogue ecran state console board statefile images session)

# Gives `cible` an include path that shows exactly the modules named after it.
function(plateau_vue cible)
  set(vue ${CMAKE_BINARY_DIR}/vues/${cible})
  # Links left by an earlier configure may name a module no longer allowed.
  file(GLOB anciens LIST_DIRECTORIES true ${vue}/*)
  foreach(ancien IN LISTS anciens)
    file(REMOVE ${ancien})
  endforeach()
  file(MAKE_DIRECTORY ${vue})
  foreach(module IN LISTS ARGN)
    file(CREATE_LINK ${PLATEAU_SOURCES}/${module} ${vue}/${module} SYMBOLIC)
  endforeach()
  target_include_directories(${cible} PRIVATE ${vue})
endfunction()

# A module's library: plateau_module(TARGET MODULE source...). It links the libraries of the
# modules below it, whose headers it sees through its view alone.
function(plateau_module cible module)
  add_library(${cible} STATIC ${ARGN})
  plateau_vue(${cible} ${PLATEAU_VOIT_${module}})
  set_property(GLOBAL PROPERTY plateau_cible_${module} ${cible})
  target_link_libraries(${cible} PUBLIC plateau_options)
  foreach(autre IN LISTS PLATEAU_VOIT_${module})
    if(NOT autre STREQUAL module)
      get_property(lib GLOBAL PROPERTY plateau_cible_${autre})
      target_link_libraries(${cible} PUBLIC ${lib})
    endif()
  endforeach()
endfunction()
