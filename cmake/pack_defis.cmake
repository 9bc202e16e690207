# The pack of challenges that comes with the game, compiled into the program as the texts of its
# files (defis/defi-NN.xml, the kind after the number when it is not the simple one:
# defi-NN-deux-temps.xml), so that the screen and the page need no file to find at run time.
file(GLOB PLATEAU_FICHIERS_DEFIS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/defis/defi-*.xml)
list(SORT PLATEAU_FICHIERS_DEFIS)
# The pack's list of codes, installed beside the files it was made with.
set(PLATEAU_LISTE_DU_PACK ${PROJECT_SOURCE_DIR}/defis/pack.txt)
set(PLATEAU_SOURCE_PACK ${PROJECT_BINARY_DIR}/generes/pack_defis.cpp)
set(textes "")
foreach(f IN LISTS PLATEAU_FICHIERS_DEFIS)
  file(READ ${f} texte)
  get_filename_component(nom ${f} NAME)
  set(sorte simple)
  if(nom MATCHES "^defi-[0-9]+-(.+)\\.xml$")
    set(sorte ${CMAKE_MATCH_1})
  endif()
  string(APPEND textes "    {R\"defi(${texte})defi\", \"${sorte}\"},\n")
endforeach()
list(LENGTH PLATEAU_FICHIERS_DEFIS nombre)
file(CONFIGURE OUTPUT ${PLATEAU_SOURCE_PACK} CONTENT
"// The pack of challenges, made by the build from defis/defi-NN.xml: the files' texts and kinds.
#include \"defis/defis.h\"

#include <array>
#include <span>
#include <string_view>

namespace {

constexpr std::array<t_fichier_du_pack, ${nombre}> PACK = {{
${textes}}};

} // namespace

std::span<const t_fichier_du_pack> pack_de_defis() { return PACK; }
" @ONLY)
