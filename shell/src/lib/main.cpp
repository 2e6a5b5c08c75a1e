/*
 * Hands control to the shell and exits with 0 when it returns.
 */
#include "run.hpp"

int main() { vorn::shell::run(); }
