// Entry point (placeholder until the shell lands).
#include <cstdio>
int main() {
  std::fprintf(stderr, "mirewade: not built yet\n");
  return 1;
}
