// The well-known classes of the platform binding assembly and the tests of
// managed classes against them. A class test whose well-known class is
// required stops the process when the managed linker removed that class;
// the NSNumber and NSValue tests answer false instead.
#pragma once

typedef struct VexaClass VexaClass;
typedef struct VexaType VexaType;

// The classes looked up once in the platform binding assembly; the last
// three are null when the assembly does not have them.
struct TavrineWellKnownClasses {
  VexaClass* runtime;
  VexaClass* inativeobject;
  VexaClass* nativehandle;
  VexaClass* nsobject;
  VexaClass* nsnumber;
  VexaClass* nsvalue;
  VexaClass* nsstring;
};

extern "C" {

const TavrineWellKnownClasses* tavrine_well_known_classes(void);
// Stores the classes bridge initialisation resolved (copied).
void tavrine_set_well_known_classes(const TavrineWellKnownClasses* classes);

VexaClass* tavrine_get_nsobject_class(void);
VexaType* tavrine_get_nsvalue_type(void);
VexaType* tavrine_get_nsnumber_type(void);

bool tavrine_is_class_nsobject(VexaClass* klass);
bool tavrine_is_class_inativeobject(VexaClass* klass);
bool tavrine_is_class_nativehandle(VexaClass* klass);
bool tavrine_is_class_nsnumber(VexaClass* klass);
bool tavrine_is_class_nsvalue(VexaClass* klass);
bool tavrine_is_class_nsstring(VexaClass* klass);
bool tavrine_is_class_array(VexaClass* klass);
bool tavrine_is_class_intptr(VexaClass* klass);
bool tavrine_is_class_string(VexaClass* klass);

// Whether `klass` is a nullable value type; when it is and `element_class`
// is given, stores the underlying class there.
bool tavrine_is_class_nullable(VexaClass* klass, VexaClass** element_class);
}
