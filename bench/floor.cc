// The floor of a tool's job: reads the input files whole and writes as many
// bytes as the tool's output holds, in 1 MB blocks, with nothing in between.
// Like the tools, it writes a new file beside the output and moves it over
// the output's name once complete, so that both pay the same file system
// costs of replacing a file.
// Usage: floor OUTPUT_BYTES OUTPUT INPUT...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("Usage: floor OUTPUT_BYTES OUTPUT INPUT...\n", stderr);
    return 2;
  }
  std::vector<char> block(1 << 20);
  unsigned long sum = 0;  // keeps the reads from being optimised away
  for (int i = 3; i < argc; ++i) {
    std::FILE* in = std::fopen(argv[i], "rb");
    if (in == nullptr) return 1;
    std::setvbuf(in, nullptr, _IONBF, 0);
    std::size_t got;
    while ((got = std::fread(block.data(), 1, block.size(), in)) > 0)
      sum += static_cast<unsigned char>(block[got - 1]);
    std::fclose(in);
  }
  std::memset(block.data(), ' ', block.size());
  block[0] = static_cast<char>(sum);
  const std::string temporary = std::string(argv[2]) + ".floor.tmp";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (out == nullptr) return 1;
  std::setvbuf(out, nullptr, _IONBF, 0);
  for (unsigned long left = std::strtoul(argv[1], nullptr, 10); left > 0;) {
    std::size_t n = left < block.size() ? left : block.size();
    if (std::fwrite(block.data(), 1, n, out) != n) return 1;
    left -= n;
  }
  if (std::fclose(out) != 0) return 1;
  return std::rename(temporary.c_str(), argv[2]) == 0 ? 0 : 1;
}
