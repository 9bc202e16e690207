# The WebAssembly build: the program under node for the transcripts, and the page's site.
# Under node the program works on the real file system, so that the transcripts see its files.
target_link_options(plateau PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    -sALLOW_MEMORY_GROWTH=1)

# The web build is made for size: the site is what a phone downloads before the first board, and
# the search and the pages' answers stay far inside their time at -Oz. Link-time optimisation
# takes a tenth off the module (code that no export reaches, inlined across the modules). The
# program throws nothing and asks no type its name: without exceptions and their type names.
target_compile_options(plateau_options INTERFACE -Oz -flto -fno-exceptions -fno-rtti)
target_link_options(plateau_options INTERFACE -flto)

# The page: one module for both views. The game calls the session through page_* functions; the
# console view runs main in an instance of its own, its input awaited from the page's terminal.
set(site ${PROJECT_BINARY_DIR}/site)
# The page's own code (the module plateau_page, whose objects are all kept: nothing but the page
# calls them) and the entry point beside it, which runs the console view.
add_executable(plateau_web ${PLATEAU_SOURCES_PRINCIPAL}
                           ${PROJECT_SOURCE_DIR}/src/principal/console_de_la_page.cpp)
plateau_vue(plateau_web ${PLATEAU_VOIT_principal})
target_link_libraries(plateau_web PRIVATE plateau_page plateau_dialogue)
set(exportees _main _malloc _free _page_tampon _page_commencer _page_textes _page_etat
              _page_touche _page_commande _page_cliquer _page_colonne _page_apercu_colonne
              _page_enregistrer _page_ouvrir _page_nouvelle _page_journal _page_reprendre
              _page_image_plateau _page_image_marques _page_brancher_console _page_pack _page_image_defi
              _page_jouer_pack _page_lien _page_nouveau_defi _page_partager
              _page_repondre _page_phrase _page_suivant _page_resoudre
              _page_compter
              _page_palmares_lire _page_palmares_ancien _page_noter _page_palmares_texte
              _page_galerie _page_continuer _page_nom_garde _page_garde_illisible
              _page_jour _page_aujourd_hui _page_record _page_palmares_importer _page_resultat
              _page_atelier _page_avis _page_mon_pack_lire _page_mon_pack)
list(JOIN exportees "," exportees)
# Only the console view's wait for a line needs asyncify's instrumentation: the calls from main
# down to the page's reader. The runtime's and the library's functions that call through
# pointers (the allocator's handler, the C++ runtime, the challenges' table of kinds and their
# search, the pilot's commands) and the state file's system calls never reach that reader, and
# would otherwise bring every caller of theirs into it, a third of the module. A function named
# here wrongly costs size, never correctness, as long as none of them reads the console's input.
set(hors_asyncify "operator new*" "std::*" "dynCall_*" "legalstub*"
    __funcs_on_exit __stdio_exit close_file "*ecrire_puits*" "nombre_du_mot*" "*ouvrir_etat*"
    "*analyse_etat_xml*" "*ecrire_etat_xml*" "*synchroniser_systeme*" "copie_gardee*"
    "lire_fichier*" "but_du_defi*" "disposition*" "executer*" "silhouette_remplie*"
    "changer_de_sorte*" "recherche::*")
list(JOIN hors_asyncify "," hors_asyncify)
# The small allocator: the page allocates little, and the larger one costs 3 KB gzipped. Of the
# module's options only those that the page and its tests give are read.
target_link_options(plateau_web PRIVATE -Oz
                    "-sASYNCIFY_REMOVE=[${hors_asyncify}]"
                    -sASYNCIFY_IMPORTS=[lire_depuis_la_page]
                    -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=creerPlateau -sINVOKE_RUN=0
                    -sEXIT_RUNTIME=1 -sASYNCIFY -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
                    -sMALLOC=emmalloc -sDYNAMIC_EXECUTION=0
                    "-sINCOMING_MODULE_JS_API=[print,printErr,onExit,wasmBinary]"
                    -sEXPORTED_FUNCTIONS=${exportees}
                    -sEXPORTED_RUNTIME_METHODS=ccall,callMain,FS,UTF8ToString)
# The module is made beside the site, which gets its script minified.
set(module ${PROJECT_BINARY_DIR}/module)
set_target_properties(plateau_web PROPERTIES OUTPUT_NAME plateau RUNTIME_OUTPUT_DIRECTORY ${module})

# The page's own files and the terminal view's library, copied from the project and from npm's
# folder (scripts/dependances.sh web installs it): nothing is fetched when the page runs. The
# scripts (the module's too) and the styles go minified (web/minifier.mjs, with npm's terser).
set(xterm ${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/xterm)
if(NOT EXISTS ${xterm}/lib/xterm.js OR NOT EXISTS ${PROJECT_SOURCE_DIR}/web/node_modules/terser)
  message(FATAL_ERROR "xterm.js or terser is missing: scripts/dependances.sh web (npm ci in web/)")
endif()
find_program(NODE_DU_SITE node REQUIRED)
file(GLOB fichiers_page CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/site/*)
add_custom_command(
  OUTPUT ${site}/sw.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
  COMMAND ${NODE_DU_SITE} ${PROJECT_SOURCE_DIR}/web/minifier.mjs ${site} ${fichiers_page}
          ${module}/plateau.js
  COMMAND ${CMAKE_COMMAND} -E copy ${module}/plateau.wasm ${xterm}/lib/xterm.js
          ${xterm}/css/xterm.css ${site}/
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -P ${PROJECT_SOURCE_DIR}/cmake/cache_du_site.cmake
  DEPENDS ${fichiers_page} plateau_web ${PROJECT_SOURCE_DIR}/cmake/cache_du_site.cmake
          ${PROJECT_SOURCE_DIR}/web/minifier.mjs
  COMMENT "The page's site in ${site}")
add_custom_target(site ALL DEPENDS ${site}/sw.js)
