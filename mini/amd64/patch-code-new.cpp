// Applying one resolved patch record to a method's code. Only calls inside a
// method's own code use call rel32 (the JIT calls everything else through
// mov r11, imm64), so a call whose target is out of rel32 reach names itself
// before the retargeting stops the process.
#include "eglib/glib.h"
#include "mini/amd64/encoder.h"
#include "mini/amd64/arch-services.h"
#include "mini/ir/engine-services.h"
#include "utils/type-system-names.h"

extern "C" void vexa_arch_patch_code_new(VexaCompile*, uint8_t* code, VexaJumpInfo* ji, const void* target) {
  unsigned char* ip = code + ji->ip.i;
  const unsigned char* op = ip[0] >= 0x40 && ip[0] <= 0x4F ? ip + 1 : ip;
  if (*op == 0xE8 && !amd64::fits_i32((intptr_t)target - (intptr_t)ip)) {
    vexaeg_g_print("TYPE: %d\n", ji->type);
    if (ji->type == VEXA_PATCH_INFO_METHOD || ji->type == VEXA_PATCH_INFO_METHOD_JUMP) {
      char* name = vexa_method_full_name((VexaMethod*)ji->data.target, true);
      vexaeg_g_print("V: %s\n", name);
      vexaeg_g_free(name);
    } else if (ji->type == VEXA_PATCH_INFO_JIT_ICALL_ID && ji->data.index >= 0 &&
               ji->data.index < VEXA_JIT_ICALL_count) {
      vexaeg_g_print("V: %s\n", vexa_jit_icall_info[ji->data.index].name);
    }
  }
  vexa_amd64_patch(ip, target);
}
