// Managed exceptions for the exception-marshalling tests.
.assembly extern System.Private.CoreLib {}
.assembly ExceptionTests {}
.module ExceptionTests.dll

.namespace ExceptionTests {
  .class public auto ansi beforefieldinit Failure extends [System.Private.CoreLib]System.Exception {
  }
  .class public auto ansi beforefieldinit Other extends [System.Private.CoreLib]System.Exception {
  }
}
