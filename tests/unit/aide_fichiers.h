// Test helpers for the files a test makes: read one whole, write one (its folders made), and a
// folder of the test's own inside the run's.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace aide {

inline std::string lire(const std::filesystem::path &p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void ecrire(const std::filesystem::path &p, const std::string &texte) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f << texte;
    ASSERT_TRUE(f.good());
}

inline std::filesystem::path dossier(const std::string &nom) {
    const std::filesystem::path d = std::filesystem::current_path() / nom;
    std::filesystem::remove_all(d);
    return d;
}

} // namespace aide
