.assembly CctorModule { .ver 1:0:0:0 }
