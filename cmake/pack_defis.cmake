# The pack of challenges that comes with the game, compiled into the program as the codes of its
# pack.txt, each with its kind, which the name of its file (defis/defi-NN.xml, the kind after the
# number when it is not the simple one: defi-NN-deux-temps.xml) gives, line k of pack.txt being
# file k: so that the screen and the page need no file to find at run time.
file(GLOB PLATEAU_FICHIERS_DEFIS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/defis/defi-*.xml)
list(SORT PLATEAU_FICHIERS_DEFIS)
set(PLATEAU_LISTE_DU_PACK ${PROJECT_SOURCE_DIR}/defis/pack.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PLATEAU_LISTE_DU_PACK})
file(STRINGS ${PLATEAU_LISTE_DU_PACK} lignes ENCODING UTF-8)
set(codes "")
foreach(ligne IN LISTS lignes)
  string(REGEX REPLACE "#.*" "" ligne "${ligne}")
  string(STRIP "${ligne}" ligne)
  if(NOT ligne STREQUAL "")
    list(APPEND codes ${ligne})
  endif()
endforeach()
list(LENGTH PLATEAU_FICHIERS_DEFIS nombre)
list(LENGTH codes nombre_de_codes)
if(NOT nombre EQUAL nombre_de_codes)
  message(FATAL_ERROR "defis/pack.txt holds ${nombre_de_codes} codes for ${nombre} files: "
                      "the generator writes both (plateau --generer N defis --graine S)")
endif()
set(PLATEAU_SOURCE_PACK ${PROJECT_BINARY_DIR}/generes/pack_defis.cpp)
set(entrees "")
foreach(f code IN ZIP_LISTS PLATEAU_FICHIERS_DEFIS codes)
  get_filename_component(nom ${f} NAME)
  set(sorte simple)
  if(nom MATCHES "^defi-[0-9]+-(.+)\\.xml$")
    set(sorte ${CMAKE_MATCH_1})
  endif()
  string(APPEND entrees "    {\"${code}\", \"${sorte}\"},\n")
endforeach()
file(CONFIGURE OUTPUT ${PLATEAU_SOURCE_PACK} CONTENT
"// The pack of challenges, made by the build from defis/pack.txt and defis/defi-NN.xml: each
// challenge's code and kind.
#include \"defis/defis.h\"

#include <array>
#include <span>
#include <string_view>

namespace {

constexpr std::array<t_defi_du_pack, ${nombre}> PACK = {{
${entrees}}};

} // namespace

std::span<const t_defi_du_pack> pack_de_defis() { return PACK; }
" @ONLY)
