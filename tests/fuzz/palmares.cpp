// Fuzz target: any bytes as the record of the challenges won. No crash; a refusal names a line
// and changes nothing; what is accepted in the record's own form is written back byte for byte,
// and whatever is accepted reads back as itself once written.
#include "session/palmares.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *octets, std::size_t taille) {
    const std::string_view texte(reinterpret_cast<const char *>(octets), taille);
    t_palmares p;
    p.jours.insert(t_date{2000, 1, 1});
    const t_palmares avant = p;
    t_refus_palmares refus;
    if (!lire_palmares(texte, p, refus)) {
        if (!(p == avant) || refus.raison.empty()) {
            std::fprintf(stderr, "a refusal changed the record, or gave no reason\n");
            std::abort();
        }
        return 0;
    }
    const std::string ecrit = texte_du_palmares(p);
    if (texte.starts_with("plateau-defis 2\n") && ecrit != texte) {
        std::fprintf(stderr, "an accepted record is not written back as it was read\n");
        std::abort();
    }
    t_palmares relu;
    if (!lire_palmares(ecrit, relu, refus) || !(relu == p)) {
        std::fprintf(stderr, "a record written does not read back as itself\n");
        std::abort();
    }
    return 0;
}
