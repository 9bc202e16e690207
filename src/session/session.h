// One game as the front ends drive it: a record of its own, the moves that the dialogue's answers
// make, each with the reason when the rules refuse it, undo and redo, saving and opening.
#pragma once

#include "board/board.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// What a step of the history was, so that a front end can say what undo or redo took.
enum class t_sorte_coup : std::int32_t {
    depart,        // the record that the game started from
    poser,         // a drop
    retirer,       // a piece taken off
    mode_jeu,      // into game mode
    reinitialiser, // the start state again
    ouvrir,        // a saved state opened
};
struct t_coup {
    t_sorte_coup sorte = t_sorte_coup::depart;
    std::int32_t piece = -1;
    std::int32_t rotation = R_AUCUNE;
    std::int32_t colonne = -1;
    std::int32_t ligne = -1; // where a drop came to rest, or where a piece lay when taken off
};

class t_session {
  public:
    // A game from the start state, with nothing to undo and nothing to save.
    t_session();

    // The record as it is now.
    const t_jeu &jeu() const { return jeu_; }

    // Starts again from the start state, the history emptied (the level kept).
    void commencer();
    // Starts from `depart` (a challenge's layout), the history emptied, nothing to save.
    void commencer(const t_jeu &depart);

    // The drops and take-offs of the line of play that leads to the record as it is: an undo
    // takes its move back off the count.
    std::int32_t coups_joues() const;

    // The pieces that the piece prompt offers now for adding (`ajout`) or removing, by id.
    std::array<bool, NOMBRE_PIECES> pieces_offertes(bool ajout) const;

    // Where `piece` dropped in `rotation` at column `colonne` would rest, and its cells, or why it
    // cannot be: what poser would do. A piece that cannot turn ignores `rotation`.
    t_pose apercu(std::int32_t piece, std::int32_t rotation, std::int32_t colonne) const;

    // The moves. Each changes the record exactly as the dialogue's answers for it do, and becomes
    // a step to undo; a move that the rules refuse changes nothing.
    t_pose poser(std::int32_t piece, std::int32_t rotation, std::int32_t colonne);
    t_refus_retrait retirer(std::int32_t piece);
    // The menu's 1 from piece-choice mode; false (nothing done) in game mode already.
    bool mode_jeu();
    // The menu's 2: the start state, the level kept.
    void reinitialiser();

    // Undo gives back the whole record as it was before the last step; redo takes the step
    // again. False when there is nothing to undo or redo. The last 1,024 steps can be undone.
    bool annuler();
    bool retablir();
    bool peut_annuler() const;
    bool peut_retablir() const;
    // The step that led to the record as it is: after an undo, the one before the step undone;
    // the step just undone is `coup_suivant`, the one that redo would take again.
    const t_coup &coup_present() const;
    const t_coup &coup_suivant() const;

    // Whether the record changed since the game started, or was last saved or opened.
    bool modifiee() const;

    // The menu's 4: the name, then in piece-choice mode the level (`niveau`, ignored in game
    // mode), through the writer that never loses the old file. Done once the file is written;
    // the record keeps the answers either way, as the dialogue's does.
    t_resultat_ecriture enregistrer(std::string_view nom_fichier, std::int32_t niveau);

    // A saved state taken as the game's (see ouvrir_etat_octets): a step to undo.
    bool ouvrir_fichier(std::string_view nom_fichier, t_refus &refus);
    bool ouvrir_octets(std::string_view octets, t_refus &refus);

    // The state file's text for the record as it is: what a save would write. The view lasts
    // until the next save or call.
    std::string_view texte_etat() const;

    // The whole game as text, its history included: the record it started from, then each step
    // as the move it was (a drop as its piece, rotation and column, an opened state as its
    // text), the saves' answers, where undo stands and which record was saved. A front end keeps
    // it between visits and takes the game up again with reprendre, undo and redo as they were.
    std::string journal() const;
    // On refusal `refus` says why, and the game stays as it was.
    bool reprendre(std::string_view journal, t_refus &refus);

  private:
    struct t_instant {
        t_jeu jeu;
        t_coup coup;          // the step that led to it
        std::uint64_t numero; // which state this is, to tell whether it is the saved one
        bool enregistre;      // a save stored its answers in it
        std::int32_t niveau;  // the level of that save
        std::int32_t coups;   // drops and take-offs since the start, this step's included
    };
    // A ring of the records before and after each step: `courant_` is the present one; those
    // before it can be gone back to, those after it (up to `dernier_`) taken again.
    static constexpr std::int32_t PROFONDEUR = 1024;
    t_instant &instant(std::int32_t k) const;
    void repartir(const t_coup &depart);
    void noter_pas(const t_coup &coup);
    bool ouvrir(bool lu, const t_jeu &lu_jeu);

    t_jeu jeu_{};
    std::unique_ptr<t_instant[]> instants_;
    std::int32_t premier_ = 0; // the oldest record kept, as a count of steps since the start
    std::int32_t courant_ = 0;
    std::int32_t dernier_ = 0;
    std::uint64_t prochain_numero_ = 1;
    std::uint64_t numero_enregistre_ = 0;
    // The writer's text and buffers, kept from one save to the next.
    std::unique_ptr<t_ecriture_etat> ecriture_;
};
