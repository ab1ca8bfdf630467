// All the handlers. Those that programs spend their time in are defined in headers, and so become part of
// the dispatch loop.
#pragma once

#include "executor/arithmetic.h"
#include "executor/branches.h"
#include "executor/calls.h"
#include "executor/checks.h"
#include "executor/subscripts.h"

// clang-format off
#define QELM_INLINE_HANDLERS(X)                                                                             \
    /* arithmetic.h */                                                                                      \
    X(opPLUS) X(opPLUS1) X(opMINUS) X(opMULTIPLY) X(opDIVIDE) X(opDIV2) X(opFLOOR_DIV) X(opFLOOR_DIV2)      \
    X(opREMAINDER) X(opPOWER) X(opLESS) X(opGREATER) X(opLESSEQ) X(opGREATEREQ) X(opEQUALS) X(opNOTEQ)      \
    X(opAND) X(opOR) X(opXOR) X(opNOT) X(opAND_BITS) X(opOR_BITS) X(opXOR_BITS) X(opNOT_BITS) X(opUMINUS)   \
    X(opFLOOR) X(opRAND) X(opSQRT) X(opSIN) X(opCOS) X(opTAN) X(opARCTAN) X(opLOG)                          \
    /* checks.h */                                                                                          \
    X(opASSIGN) X(opIS_AN_INTEGER) X(opIS_AN_ATOM) X(opIS_A_SEQUENCE) X(opIS_AN_OBJECT)                     \
    X(opINTEGER_CHECK) X(opATOM_CHECK) X(opSEQUENCE_CHECK) X(opGLOBAL_INIT_CHECK)                           \
    /* branches.h */                                                                                        \
    X(opIF) X(opWHILE) X(opNOT_IFW) X(opELSE) X(opLESS_IFW) X(opGREATER_IFW) X(opLESSEQ_IFW)                \
    X(opGREATEREQ_IFW) X(opEQUALS_IFW) X(opNOTEQ_IFW) X(opSC1_AND) X(opSC1_OR) X(opSC1_AND_IF)              \
    X(opSC1_OR_IF) X(opSC2_OR) X(opTYPE_CHECK) X(opFOR) X(opENDFOR_GENERAL) X(opENDFOR_INT_UP1)             \
    /* subscripts.h */                                                                                      \
    X(opRHS_SUBS) X(opASSIGN_SUBS) X(opPASSIGN_SUBS) X(opASSIGN_OP_SUBS) X(opPASSIGN_OP_SUBS)               \
    X(opLHS_SUBS) X(opLHS_SUBS1) X(opLHS_SUBS1_COPY) X(opLENGTH) X(opPLENGTH)                               \
    /* calls.h */                                                                                           \
    X(opPROC) X(opRETURNP) X(opRETURNF)

#define QELM_CALLED_HANDLERS(X)                                                                             \
    /* calls.cpp */                                                                                         \
    X(opCALL_PROC) X(opBADRETURNF) X(opRETURNT) X(opCALL_BACK_RETURN)                                       \
    /* sequences.cpp */                                                                                     \
    X(opRIGHT_BRACE) X(opRIGHT_BRACE_2) X(opAPPEND) X(opPREPEND) X(opCONCAT) X(opCONCAT_N) X(opRHS_SLICE)   \
    X(opASSIGN_SLICE) X(opPASSIGN_SLICE) X(opASSIGN_OP_SLICE) X(opPASSIGN_OP_SLICE)                         \
    /* builtins.cpp */                                                                                      \
    X(opREPEAT) X(opEQUAL) X(opCOMPARE) X(opFIND) X(opMATCH) X(opOPEN) X(opCLOSE) X(opGETC) X(opGETS)       \
    X(opPUTS) X(opPRINT) X(opQPRINT) X(opPRINTF) X(opSPRINTF) X(opGET_KEY) X(opCLEAR_SCREEN) X(opPOSITION)  \
    X(opPIXEL) X(opGET_PIXEL) X(opPEEK) X(opPEEK4S) X(opPEEK4U) X(opPOKE) X(opPOKE4) X(opMEM_COPY)          \
    X(opMEM_SET) X(opDATE) X(opTIME) X(opGETENV) X(opCOMMAND_LINE) X(opSYSTEM) X(opSYSTEM_EXEC) X(opABORT)  \
    X(opVERSION) X(opQLDIR) X(opPROFILE) X(opSPACE_USED) X(opNOP2) X(opUPDATE_GLOBALS)                      \
    /* ids.cpp */                                                                                           \
    X(opROUTINE_ID) X(opROUTINE_NAME) X(opROUTINE_LIST) X(opVARIABLE_ID) X(opVARIABLE_NAME)                 \
    X(opVARIABLE_LIST) X(opREAD) X(opWRITE)                                                                 \
    /* callbacks.cpp */                                                                                     \
    X(opC_PROC) X(opC_FUNC) X(opCALL) X(opMACHINE_PROC) X(opMACHINE_FUNC)                                   \
    /* trace.cpp */                                                                                         \
    X(opTRACE) X(opSTARTLINE)

// The handlers that come in a version for each Check, with the template that makes those.
#define QELM_CHECKING_HANDLERS(X)                                                                           \
    X(opPLUS, addition) X(opPLUS1, increment) X(opMINUS, subtraction) X(opMULTIPLY, multiplication)         \
    X(opDIVIDE, division) X(opASSIGN, assignment) X(opRHS_SUBS, subscript)
// clang-format on

namespace executor {

#define QELM_DECLARE(handler) [[gnu::noinline]] Pc handler(Pc pc);
QELM_CALLED_HANDLERS(QELM_DECLARE)
#undef QELM_DECLARE

}  // namespace executor
