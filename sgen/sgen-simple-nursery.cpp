// Installation of the simple nursery (serial). Its promotion copy and
// fragment operations come with the collections; until then the table holds
// what start-up needs: no options of its own and no fragments to build.
#include "sgen/sgen-minor-collector.h"

SgenMinorCollector sgen_minor_collector;

extern "C" void sgen_simple_nursery_init(SgenMinorCollector* collector, bool parallel) {
  *collector = SgenMinorCollector{};
  collector->is_split = false;
  collector->is_parallel = parallel;
}
