.assembly extern System.Private.CoreLib { .ver 1:0:0:0 }
.assembly Types { .ver 1:0:0:0 }
