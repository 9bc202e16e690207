// The unit tests' main: every test runs in a fresh temporary folder, removed at the end, so that
// what a dialogue saves under a typed name never lands in the tree, and the user's state folder
// (where a save in place may keep its copy) is one inside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

class t_dossier_de_travail : public ::testing::Environment {
  public:
    void SetUp() override {
        depart_ = fs::current_path();
        std::random_device alea;
        dossier_ = fs::temp_directory_path() / ("plateau-unitaires-" + std::to_string(alea()));
        fs::create_directories(dossier_);
        fs::current_path(dossier_);
        setenv("XDG_STATE_HOME", (dossier_ / "etat").c_str(), 1);
    }
    void TearDown() override {
        fs::current_path(depart_);
        fs::remove_all(dossier_);
    }

  private:
    fs::path depart_;
    fs::path dossier_;
};

} // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new t_dossier_de_travail);
    return RUN_ALL_TESTS();
}
