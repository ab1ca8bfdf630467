// Routines and variables of shared libraries, and the call-backs that let their code call ours.
#pragma once

#include "runtime/object.h"

namespace runtime {

// How a value is passed. The low byte is its size and the high byte its kind. The OT_ codes pass the object
// word itself, together with a reference.
enum TypeCode : std::int32_t {
    NO_RESULT = 0,
    CT_SCHAR = 0x01000001,
    CT_UCHAR = 0x02000001,
    CT_SHORT = 0x01000002,
    CT_USHORT = 0x02000002,
    CT_INT = 0x01000004,
    CT_UINT = 0x02000004,  // also pointers
    CT_FLOAT = 0x03000004,
    CT_DOUBLE = 0x03000008,
    OT_INTEGER = 0x06000004,
    OT_ATOM = 0x07000004,
    OT_SEQUENCE = 0x08000004,
    OT_OBJECT = 0x09000004,
};

// Before a name, an address or a routine id, says that the caller removes the arguments.
constexpr char CDECL_MARK = '+';

// Machine services.
object OpenDll(object name);
object DefineC(object definition);
object DefineCVar(object library_and_name);
object CallBack(object routine);

// c_func() when `function` is set, else c_proc(), which gives 0.
object call_c(bool function, object routine, object arguments);

// call(): runs the machine code at an address.
void call_address(object address);

}  // namespace runtime
