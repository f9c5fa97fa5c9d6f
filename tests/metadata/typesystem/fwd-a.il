// Forwards Fwd.Target to FwdB and Fwd.Loop to FwdC (which forwards it back).
.assembly extern FwdB { .ver 1:0:0:0 }
.assembly extern FwdC { .ver 1:0:0:0 }
.assembly FwdA { .ver 1:0:0:0 }
.class extern forwarder Fwd.Target { .assembly extern FwdB }
.class extern forwarder Fwd.Loop { .assembly extern FwdC }
