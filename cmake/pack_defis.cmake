# The pack of challenges that comes with the game, compiled into the program as the texts of its
# files (defis/defi-NN.xml), so that the screen and the page need no file to find at run time.
file(GLOB PLATEAU_FICHIERS_DEFIS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/defis/defi-*.xml)
list(SORT PLATEAU_FICHIERS_DEFIS)
set(PLATEAU_SOURCE_PACK ${PROJECT_BINARY_DIR}/generes/pack_defis.cpp)
set(textes "")
foreach(f IN LISTS PLATEAU_FICHIERS_DEFIS)
  file(READ ${f} texte)
  string(APPEND textes "    R\"defi(${texte})defi\",\n")
endforeach()
list(LENGTH PLATEAU_FICHIERS_DEFIS nombre)
file(CONFIGURE OUTPUT ${PLATEAU_SOURCE_PACK} CONTENT
"// The pack of challenges, made by the build from defis/defi-NN.xml: the files' texts.
#include \"defis/defis.h\"

#include <array>
#include <span>
#include <string_view>

namespace {

constexpr std::array<std::string_view, ${nombre}> PACK = {
${textes}};

} // namespace

std::span<const std::string_view> pack_de_defis() { return PACK; }
" @ONLY)
