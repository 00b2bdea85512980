// voran: the keratometry calculator's program entry.
#include <cstdio>

int main() {
  std::puts("VORAN: the calculator is not in place yet.");
  return 0;
}
