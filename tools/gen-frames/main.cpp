#include "Output.h"

namespace {
int generate(const std::filesystem::path&) { return 0; }
} // namespace

int main(int argc, char** argv) { return art::runGenerator("gen-frames", generate, argc, argv); }
