// The test host's own internal call: vexa-run registers it before start-up,
// so that programs print without platform invoke. Assembled into every
// program that prints.
.namespace Vexa {
  .class public auto ansi abstract sealed beforefieldinit TestHost extends [System.Private.CoreLib]System.Object {
    // Writes the text to standard output as UTF-8, without a line break.
    .method public hidebysig static void Write(string text) cil managed internalcall {}
  }
}
