# The modules and the one-way arrows between them. A module's sources see, on their include path,
# only the modules that it may use: each target gets a folder of its own holding links to those
# modules' source folders, so that an include against the arrows is not found and fails the
# compile.
set(PLATEAU_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../src)
cmake_path(NORMAL_PATH PLATEAU_SOURCES)

# The modules that each may use, itself included: the one table of the arrows, which the build's
# include paths and tests/outils/directions.py both read. The record and the text helpers at the
# bottom, the file layer beside them, and the console (standard input and output, which only the
# front ends and the entry point use) on those; the rules on them, the state file (whose loader
# rebuilds boards by the rules) and the pictures on those; the challenges on the rules and the
# state file; the session on all of these; the front ends on top.
set(PLATEAU_VOIT_state state)
# Pure helpers of text that print nothing: blanks, numbers from words, buffers, quoting.
set(PLATEAU_VOIT_texte texte)
# The file layer: saves that never lose the file they replace, locks, copies, reading, and the
# system's reasons for its errors. It prints nothing: a caller's output that must go before a
# save is the caller's to send.
set(PLATEAU_VOIT_fichiers fichiers)
set(PLATEAU_VOIT_console console texte fichiers)
set(PLATEAU_VOIT_board board state texte)
set(PLATEAU_VOIT_statefile statefile state texte fichiers board)
set(PLATEAU_VOIT_images images state board)
# The challenges: the solver, the codes that carry a challenge, the generator.
set(PLATEAU_VOIT_defis defis state texte fichiers board statefile)
set(PLATEAU_VOIT_session session state texte fichiers board statefile images defis)
# A front end: everything below it, and never another front end.
set(PLATEAU_VOIT_dialogue dialogue state texte console fichiers board statefile images defis
    session)
set(PLATEAU_VOIT_ecran ecran state texte console fichiers board statefile images defis session)
set(PLATEAU_VOIT_page page state texte console fichiers board statefile images defis session)
# The entry point, which reads the command line and picks a front end.
set(PLATEAU_VOIT_principal principal dialogue ecran state texte console fichiers board statefile
    images defis session)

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

# A module's library, plateau_MODULE: plateau_module(MODULE [OBJECT] source...). It links the
# libraries of the modules below it, whose headers it sees through its view alone. OBJECT keeps
# every object file, for entry points that nothing else refers to (the page's). A module of
# headers alone (no source) is a name to link, with nothing to build.
function(plateau_module module)
  set(sources ${ARGN})
  set(cible plateau_${module})
  if(NOT sources)
    add_library(${cible} INTERFACE)
    return()
  endif()
  set(sorte STATIC)
  if("${ARGV1}" STREQUAL "OBJECT")
    list(POP_FRONT sources)
    set(sorte OBJECT)
  endif()
  add_library(${cible} ${sorte} ${sources})
  plateau_vue(${cible} ${PLATEAU_VOIT_${module}})
  target_link_libraries(${cible} PUBLIC plateau_options)
  foreach(autre IN LISTS PLATEAU_VOIT_${module})
    if(NOT autre STREQUAL module)
      target_link_libraries(${cible} PUBLIC plateau_${autre})
    endif()
  endforeach()
endfunction()
