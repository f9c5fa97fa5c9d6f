// The thread registry's hooks into the runtime services: the seven slots of
// VexaThreadInfoCallbacks (utils/thread-hooks.h), which
// vexa_thread_callbacks_init (metadata/services/startup-services.h) fills
// and installs during the collector's client start-up.
//
// The instruction-pointer slot asks the execution engine for the compiled
// method containing an address; that test is declared here, defined by the
// engine's side (for now tools/stand-ins/critical-code.cpp).
#pragma once

extern "C" {
// True when `ip` lies in compiled code of a method the collector treats as a
// critical region (its managed allocators): a thread stopped there is
// resumed and stopped again until it has left it. An address outside
// compiled code is never critical.
bool vexa_thread_ip_in_critical_region(void* ip);
}
