// Prints the bridges' table of the host's Java methods, one a line:
//   <class> <method> <signature> static|instance
// for check_host_classes.cmake, which finds each in the app's compiled classes.
#include <cstdio>

#include "jni/HostMethods.h"

int main() {
    for (const hostmethods::HostMethod* method : hostmethods::allHostMethods) {
        std::printf("%s %s %s %s\n", method->javaClass, method->name, method->signature,
                    method->isStatic ? "static" : "instance");
    }
    return 0;
}
