// jitfront: translates methods of an assembly with the JIT front end over the
// FakeBackend and prints their IR (a debugging aid for the front end).
//   jitfront [--after=PASS] [--opt=+NAME|-NAME]... [--cpu=FEATURES] [--no-seq-points] [-v]
//            [--corlib=DIR] ASSEMBLY [Ns.Class::Method]
// Without a method name every method is translated. The exit status is 1
// when a translation leaves IR the verifier rejects.
#include <stdio.h>
#include <string.h>

#include <string>

#include "jitfront.h"

namespace {

int usage() {
  fprintf(stderr,
          "usage: jitfront [--after=method-to-ir|typechecks|global-vregs] [--opt=+NAME|-NAME]... [--cpu=FEATURES]\n"
          "                [--no-seq-points] [-v] [--corlib=DIR] ASSEMBLY [Ns.Class::Method]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IOLBF, 0);  // each method's output is out before the next starts
  jitfront::Options options;
  options.opt = jitfront::default_opt();
  std::string corlib = JITFRONT_CORLIB_DIR, assembly, method;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a.rfind("--after=", 0) == 0) {
      options.after = a.substr(8);
      if (options.after != "method-to-ir" && options.after != "typechecks" && options.after != "global-vregs")
        return usage();
    } else if (a.rfind("--opt=", 0) == 0) {
      if (!jitfront::apply_opt(options.opt, a.substr(6))) {
        fprintf(stderr, "jitfront: unknown optimisation '%s'\n", a.c_str() + 6);
        return 2;
      }
    } else if (a.rfind("--cpu=", 0) == 0) {
      // The front end asks nothing of the processor's features yet.
    } else if (a == "--no-seq-points") {
      options.seq_points = false;
    } else if (a == "-v") {
      options.verbosity++;
    } else if (a.rfind("--corlib=", 0) == 0) {
      corlib = a.substr(9);
    } else if (a[0] == '-') {
      return usage();
    } else if (assembly.empty()) {
      assembly = a;
    } else if (method.empty()) {
      method = a;
    } else {
      return usage();
    }
  }
  if (assembly.empty())
    return usage();
  VexaImage* image = jitfront::open_assembly(corlib, assembly);
  if (!image) {
    fprintf(stderr, "jitfront: cannot open %s (core library from %s)\n", assembly.c_str(), corlib.c_str());
    return 1;
  }
  std::vector<VexaMethod*> methods;
  if (!method.empty()) {
    VexaMethod* m = jitfront::find_method(image, method);
    if (!m) {
      fprintf(stderr, "jitfront: no method %s\n", method.c_str());
      return 1;
    }
    methods.push_back(m);
  } else {
    methods = jitfront::all_methods(image);
  }
  int status = 0;
  for (VexaMethod* m : methods) {
    jitfront::Result r = jitfront::translate(m, options);
    printf("== %s\n", jitfront::method_name(m).c_str());
    if (r.rc < 0)
      printf("failed (kind %d): %s\n", r.exception_type, r.message.c_str());
    else if (!r.verify.empty()) {
      printf("verifier after %s: %s\n", r.failed_pass.c_str(), r.verify.c_str());
      status = 1;
    } else
      printf("%s", r.dump.c_str());
  }
  return status;
}
