/*
 * Hands the command line to vendora_run and exits with its result.
 */
#include "app_entry.h"

int main(int argc, char *argv[])
{
    return vendora_run(argc, argv);
}
