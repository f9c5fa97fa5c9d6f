// Forwards Fwd.Loop back to FwdA: a forwarding cycle.
.assembly extern FwdA { .ver 1:0:0:0 }
.assembly FwdC { .ver 1:0:0:0 }
.class extern forwarder Fwd.Loop { .assembly extern FwdA }
