# Builds the probe for each case and checks that exactly the includes along the arrows compile.
# cmake -DPLATEAU_RACINE=... -DCOMPILATEUR=... -P verifier.cmake
# Each header named includes only what the probing module may see, so that a refusal can come
# from the include named alone.
set(cas
    "board|state/state.h|oui"          # along an arrow
    "board|texte/nombres.h|oui"        # the text helpers
    "board|console/console.h|non"      # the rules print nothing
    "board|images/apparence.h|non"     # upwards
    "board|statefile/statefile.h|non"  # upwards: the loader uses the rules, not the other way
    "images|board/board.h|oui"
    "images|texte/texte.h|non"         # the pictures include no helper of text
    "session|texte/nombres.h|oui"
    "session|dialogue/dialogue.h|non"  # the session is below every front end
    "state|texte/texte.h|non"          # the record uses nothing of the project
    "statefile|console/console.h|non"  # the state file prints nothing
    "statefile|board/board.h|oui"      # the loader rebuilds a board by the rules
    "statefile|images/images.h|non"
    "statefile|fichiers/sauvegarde.h|oui"  # the state file saves through the file layer
    "fichiers|statefile/statefile.h|non"   # which knows nothing of what it saves
    "defis|session/session.h|non"      # the challenges are below the session
    "dialogue|session/session.h|oui"
    "dialogue|ecran/ecran.h|non"       # a front end never uses another
    "ecran|dialogue/dialogue.h|non"
    "page|session/pilote.h|oui"
    "page|dialogue/dialogue.h|non"     # the page's code never reaches the dialogue's record
    "page|ecran/ecran.h|non")
if(DEFINED ENV{TMPDIR})
  set(racine_temporaire $ENV{TMPDIR})
else()
  set(racine_temporaire /tmp)
endif()
string(RANDOM LENGTH 12 hasard)
set(dossier ${racine_temporaire}/plateau-sonde-${hasard})
set(fautes 0)
foreach(un IN LISTS cas)
  string(REPLACE "|" ";" champs "${un}")
  list(GET champs 0 module)
  list(GET champs 1 inclus)
  list(GET champs 2 attendu)
  set(b ${dossier}/${module})
  file(REMOVE_RECURSE ${b})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${b}
                          -DPLATEAU_RACINE=${PLATEAU_RACINE} -DSONDE_MODULE=${module}
                          -DSONDE_INCLUDE=${inclus} -DCMAKE_CXX_COMPILER=${COMPILATEUR}
                  RESULT_VARIABLE configure OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${b}
                  RESULT_VARIABLE construit OUTPUT_QUIET ERROR_QUIET)
  if(NOT configure EQUAL 0)
    message(SEND_ERROR "${module} including ${inclus}: the probe does not configure")
    math(EXPR fautes "${fautes} + 1")
  elseif((attendu STREQUAL "oui") AND NOT (construit EQUAL 0))
    message(SEND_ERROR "${module} including ${inclus}: refused, yet along the arrows")
    math(EXPR fautes "${fautes} + 1")
  elseif((attendu STREQUAL "non") AND (construit EQUAL 0))
    message(SEND_ERROR "${module} including ${inclus}: compiled, against the arrows")
    math(EXPR fautes "${fautes} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE ${dossier})
list(LENGTH cas n)
message(STATUS "${n} probe(s), ${fautes} fault(s)")
