// NSNotification and NSNotificationCenter, as far as observers of a named
// notification need them: the default centre, addObserver:selector:name:
// object:, removeObserver: and postNotificationName:object:, with the
// notification (name, object) handed to each matching observer's selector.
//
// As in Foundation, the centre does not retain its observers: an observer
// removes itself before it goes away. Names are compared by their text; a
// nil name or object when adding matches every notification. A post sends
// outside the centre's lock, to the observers registered when it began, so
// that an observer may add or remove observers (itself included) while it
// runs.
#include "platform/foundation/application-main.h"
#include "platform/foundation/foundation-internal.h"

#include <string.h>

#include <mutex>
#include <vector>

extern "C" {
id UIApplicationDidReceiveMemoryWarningNotification = nullptr;
}

namespace foundation {
namespace {

Class notification_class = nullptr;
Class center_class = nullptr;
ptrdiff_t name_offset = 0, object_offset = 0;

struct Observer {
  id observer;
  SEL selector;
  id name;    // retained; nil: every name
  id object;  // not retained, compared by identity; nil: every object
};

struct Registry {
  std::mutex lock;
  std::vector<Observer> observers;
};

Registry& registry() {
  static Registry* shared = new Registry;  // lives as long as the process
  return *shared;
}

bool same_name(id a, id b) {
  if (a == b) return true;
  const char* ta = a ? vexa_objc_string_utf8(a) : nullptr;
  const char* tb = b ? vexa_objc_string_utf8(b) : nullptr;
  return ta && tb && strcmp(ta, tb) == 0;
}

id notification_name(id self, SEL) { return *ivar<id>(self, name_offset); }
id notification_object(id self, SEL) { return *ivar<id>(self, object_offset); }

void notification_dealloc(id self, SEL) {
  objc_release(*ivar<id>(self, name_offset));
  objc_release(*ivar<id>(self, object_offset));
  send_super<void>(self, notification_class, "dealloc");
}

id default_center(id, SEL) {
  static id center = class_createInstance(center_class, 0);  // never released
  return center;
}

void add_observer(id, SEL, id observer, SEL selector, id name, id object) {
  if (!observer || !selector)
    raise("NSInvalidArgumentException", "*** -[NSNotificationCenter addObserver:selector:name:object:]: nil %s",
          observer ? "selector" : "observer");
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.observers.push_back(Observer{observer, selector, objc_retain(name), object});
}

void remove_observer(id, SEL, id observer) {
  std::vector<id> names;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::erase_if(r.observers, [&](const Observer& o) {
      if (o.observer != observer) return false;
      names.push_back(o.name);
      return true;
    });
  }
  for (id name : names) objc_release(name);  // outside the lock: a release may dealloc
}

void post_name(id, SEL, id name, id object) {
  if (!name) raise("NSInvalidArgumentException", "*** -[NSNotificationCenter postNotificationName:object:]: nil name");
  std::vector<Observer> matching;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (const Observer& o : r.observers)
      if ((!o.name || same_name(o.name, name)) && (!o.object || o.object == object)) matching.push_back(o);
  }
  if (matching.empty()) return;
  id notification = class_createInstance(notification_class, 0);
  *ivar<id>(notification, name_offset) = objc_retain(name);
  *ivar<id>(notification, object_offset) = objc_retain(object);
  for (const Observer& o : matching)
    reinterpret_cast<void (*)(id, SEL, id)>(objc_msgSend)(o.observer, o.selector, notification);
  objc_release(notification);
}

}  // namespace

void define_notification_classes() {
  Class root = objc_getClass("NSObject");
  notification_class = objc_allocateClassPair(root, "NSNotification", 0);
  class_addIvar(notification_class, "name", sizeof(id), 3, "@");
  class_addIvar(notification_class, "object", sizeof(id), 3, "@");
  method(notification_class, "name", notification_name, "@16@0:8");
  method(notification_class, "object", notification_object, "@16@0:8");
  method(notification_class, "dealloc", notification_dealloc, "v16@0:8");
  objc_registerClassPair(notification_class);
  name_offset = ivar_offset(notification_class, "name");
  object_offset = ivar_offset(notification_class, "object");

  center_class = objc_allocateClassPair(root, "NSNotificationCenter", 0);
  method(object_getClass(as_id(center_class)), "defaultCenter", default_center, "@16@0:8");
  method(center_class, "addObserver:selector:name:object:", add_observer, "v48@0:8@16:24@32@40");
  method(center_class, "removeObserver:", remove_observer, "v24@0:8@16");
  method(center_class, "postNotificationName:object:", post_name, "v32@0:8@16@24");
  objc_registerClassPair(center_class);

  UIApplicationDidReceiveMemoryWarningNotification =
      vexa_objc_make_string("UIApplicationDidReceiveMemoryWarningNotification");  // a constant: never released
}

}  // namespace foundation
