// The start-up stand-in's calls (see runtime-startup.cpp).
#pragma once

// Creates the load contexts and the assembly list and installs the runtime's
// search and load hooks.
void vexa_stand_in_runtime_startup(void);
