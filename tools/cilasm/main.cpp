// cilasm [--dll | --exe] [-o OUT] [--corlib NAME] [--pe32plus] [--pdb | --pdb=embedded] [-I DIR] FILE.il...
#include <cstdio>

#include "tools/cilasm/driver.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string err;
  int status = cilasm::run_cilasm(args, err);
  std::fputs(err.c_str(), stderr);
  return status;
}
