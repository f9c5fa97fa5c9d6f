.assembly CctorModuleFails { .ver 1:0:0:0 }
