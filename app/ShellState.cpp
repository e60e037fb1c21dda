/*
 * Holds the one shared state, starting as title phase, application active.
 */
#include "app/ShellState.h"

CShellState g_shellState;
