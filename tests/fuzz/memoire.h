// A file layer held in memory for the fuzz targets: the same answers as the system's for what a
// save, a read and an echo ask of it, failures on demand, and no disk at all.
#pragma once

#include "fichiers/appels.h"

#include <cstdint>
#include <string>
#include <string_view>

// The calls to plug into the file layer.
const t_appels_fichiers &appels_en_memoire();

// Forgets every file and descriptor. From then on the `panne`-th write, flush, close or rename
// (counted together, from 1) fails as a full disk would; 0 for none.
void memoire_vider(std::uint32_t panne);

// Puts a file there, as if it had been saved.
void memoire_deposer(const std::string &chemin, std::string_view octets);
