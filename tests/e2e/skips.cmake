# The rows of the end-to-end suite that wait for a later piece of the
# runtime: "group/name row issue reason" (row "*": every row). A row listed
# here is registered disabled; take it out when the issue lands.
#
# Every program needs runtime start-up to finish, and start-up already runs
# managed constructors (the preallocated exceptions) through the engine's
# runtime invoke, which issue 38 builds (with the runtime-invoke wrapper of
# issue 42). The second issue in a reason is the next piece the program needs.
set(E2E_SKIPS
    "exceptions/handler-order * 45 leaving the catch compiles a call of the JIT helper vexa_thread_force_interruption_checkpoint_noraise (the interruption checkpoints and the managed Thread object they read: threads)"
)
