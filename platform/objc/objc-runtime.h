// The Objective-C runtime of this platform layer: classes and metaclasses
// made at run time, interned selectors, message sending, reference counting,
// associated objects, autorelease pools, exceptions and the root class
// NSObject. The entry points have the platform's C names and x86-64 calling
// convention, so that native code and platform invokes bind them by name.
//
// Objects are `struct objc_object { Class isa; }` followed by their instance
// variables; the runtime keeps the retain count and the associations in a
// hidden prefix before the object. A class is itself an object whose isa is
// its metaclass.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

typedef struct objc_class* Class;
typedef struct objc_object {
  Class isa;
}* id;
typedef const struct objc_selector* SEL;
typedef struct objc_method* Method;
typedef struct objc_ivar* Ivar;
typedef struct objc_protocol Protocol;
// An implementation: a C function (id self, SEL _cmd, ...) of the method's own
// signature, called through a cast.
typedef id (*IMP)(id self, SEL _cmd, ...);
typedef signed char BOOL;
#define YES ((BOOL)1)
#define NO ((BOOL)0)

// The receiver and the class whose superclass's method a super send starts at
// (here: the class whose implementation is wanted first).
struct objc_super {
  id receiver;
  Class super_class;
};

// Classes and metaclasses.
Class objc_allocateClassPair(Class superclass, const char* name, size_t extra_bytes);
void objc_registerClassPair(Class cls);
Class objc_getClass(const char* name);
Class objc_lookUpClass(const char* name);
Class objc_getMetaClass(const char* name);
const char* class_getName(Class cls);
Class class_getSuperclass(Class cls);
BOOL class_isMetaClass(Class cls);
size_t class_getInstanceSize(Class cls);
id class_createInstance(Class cls, size_t extra_bytes);
Class object_getClass(id object);
const char* object_getClassName(id object);

// Instance variables (only before the class is registered; never on a metaclass).
// `log2_alignment` is the alignment as a power of two.
BOOL class_addIvar(Class cls, const char* name, size_t size, uint8_t log2_alignment, const char* types);
Ivar class_getInstanceVariable(Class cls, const char* name);
const char* ivar_getName(Ivar ivar);
const char* ivar_getTypeEncoding(Ivar ivar);
ptrdiff_t ivar_getOffset(Ivar ivar);

// Selectors: a selector is the address of its interned name.
SEL sel_registerName(const char* name);
SEL sel_getUid(const char* name);
const char* sel_getName(SEL sel);
BOOL sel_isEqual(SEL a, SEL b);

// Methods.
BOOL class_addMethod(Class cls, SEL name, IMP imp, const char* types);
IMP class_replaceMethod(Class cls, SEL name, IMP imp, const char* types);
Method class_getInstanceMethod(Class cls, SEL name);
Method class_getClassMethod(Class cls, SEL name);
IMP class_getMethodImplementation(Class cls, SEL name);
BOOL class_respondsToSelector(Class cls, SEL name);
SEL method_getName(Method method);
IMP method_getImplementation(Method method);
const char* method_getTypeEncoding(Method method);
IMP method_setImplementation(Method method, IMP imp);

// Protocols: a name, method descriptions (required or optional, instance or
// class) and the protocols it incorporates. Descriptions and incorporated
// protocols are added between objc_allocateProtocol and objc_registerProtocol.
struct objc_method_description {
  SEL name;
  char* types;
};
Protocol* objc_getProtocol(const char* name);
Protocol* objc_allocateProtocol(const char* name);
void objc_registerProtocol(Protocol* protocol);
void protocol_addMethodDescription(Protocol* protocol, SEL name, const char* types, BOOL is_required,
                                   BOOL is_instance_method);
void protocol_addProtocol(Protocol* protocol, Protocol* addition);
const char* protocol_getName(Protocol* protocol);
// The description of `name` in the protocol or one it incorporates; {null, null} when there is none.
struct objc_method_description protocol_getMethodDescription(Protocol* protocol, SEL name, BOOL is_required,
                                                             BOOL is_instance_method);
BOOL protocol_conformsToProtocol(Protocol* protocol, Protocol* other);
BOOL class_addProtocol(Class cls, Protocol* protocol);
// Whether the class itself (not its superclasses) adopts the protocol or one incorporating it.
BOOL class_conformsToProtocol(Class cls, Protocol* protocol);
// The protocols the class itself adopts, in a malloc'd array (null when none).
Protocol** class_copyProtocolList(Class cls, unsigned int* count);

// Message sending (assembly). Each is called through a cast to the method's
// own signature; the _stret forms take the address of the result first.
void objc_msgSend(void);
void objc_msgSendSuper(void);
void objc_msgSend_stret(void);
void objc_msgSendSuper_stret(void);
// The implementation the lookups give for a selector a class does not
// implement: it raises the unrecognised-selector exception.
id _objc_msgForward(id self, SEL sel, ...);

// Reference counting and autorelease pools.
id objc_retain(id object);
void objc_release(id object);
id objc_autorelease(id object);
// The stored count of an object the runtime allocated (1 after creation);
// what NSObject's retainCount answers.
uintptr_t vexa_objc_retain_count(id object);
void* objc_autoreleasePoolPush(void);
void objc_autoreleasePoolPop(void* pool);
// Releases the object's associations and frees it (NSObject's dealloc).
id object_dispose(id object);

// Associated objects.
enum {
  OBJC_ASSOCIATION_ASSIGN = 0,
  OBJC_ASSOCIATION_RETAIN_NONATOMIC = 1,
  OBJC_ASSOCIATION_COPY_NONATOMIC = 3,
  OBJC_ASSOCIATION_RETAIN = 01401,
  OBJC_ASSOCIATION_COPY = 01403,
};
typedef uintptr_t objc_AssociationPolicy;
void objc_setAssociatedObject(id object, const void* key, id value, objc_AssociationPolicy policy);
id objc_getAssociatedObject(id object, const void* key);
void objc_removeAssociatedObjects(id object);

// Exceptions: objc_exception_throw throws the object as a C++ exception of
// type ObjcThrownException (below); one that nothing catches ends the process
// after the uncaught-exception handler ran.
typedef void NSUncaughtExceptionHandler(id exception);
[[noreturn]] void objc_exception_throw(id exception);
void NSSetUncaughtExceptionHandler(NSUncaughtExceptionHandler* handler);
NSUncaughtExceptionHandler* NSGetUncaughtExceptionHandler(void);
// Whether the object is an instance of the class or of one of its subclasses.
BOOL vexa_objc_is_kind_of_class(id object, Class cls);

// An NSException made by the runtime itself (for the unrecognised
// selector): name and reason are NSStrings.
id vexa_objc_make_exception(const char* name, const char* reason);
// The UTF-8 text of an NSString (null for nil and for other objects).
const char* vexa_objc_string_utf8(id string);
// A new NSString (retain count 1) holding a copy of the text.
id vexa_objc_make_string(const char* utf8);
// The slot of an NSString's text (a malloc'd, NUL-terminated UTF-8 copy the
// string frees at dealloc), or null for an object that is not an NSString.
char** vexa_objc_string_text_slot(id string);
}

// The C++ exception objc_exception_throw throws; catch it by reference and
// test its class with vexa_objc_is_kind_of_class. It holds one reference to
// the object.
struct ObjcThrownException {
  id object;
  explicit ObjcThrownException(id thrown);
  // Takes over a reference the thrower holds instead of retaining.
  ObjcThrownException(id thrown, bool adopt);
  ObjcThrownException(const ObjcThrownException& other);
  ObjcThrownException& operator=(const ObjcThrownException&) = delete;
  ~ObjcThrownException();
};
