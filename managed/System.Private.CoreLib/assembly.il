// The identity of the core library. It references no other assembly.
.assembly System.Private.CoreLib {
  .ver 1:0:0:0
}
.module System.Private.CoreLib.dll
