// zembrovik: finds the pairs of the sum-and-product puzzle up to a limit read
// at the prompt, and writes them to Zembrovik.out and to standard output.
#include "program.h"

int main() { run_program(); }
