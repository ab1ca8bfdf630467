// All the handlers. Those that programs spend their time in are defined in headers, and so become part of
// the dispatch loop.
#pragma once

#include "executor/arithmetic.h"
#include "executor/branches.h"
#include "executor/calls.h"
#include "executor/chains.h"
#include "executor/checks.h"
#include "executor/subscripts.h"

// clang-format off
// Every handler, named once. INLINE ones are defined in the headers above and become part of the dispatch
// loop; CHECKING ones are inline too and also come in a version for each Check, which the template named
// beside them makes; CALLED ones are defined in the .cpp files and called from the loop. These three are
// found by their names. FUSED ones, which do more than one instruction's work or a special case of one,
// are not named: the linker puts them in place of the instruction they stand for.
#define QELM_HANDLERS(INLINE, CHECKING, CALLED, FUSED)                                                      \
    /* arithmetic.h */                                                                                      \
    CHECKING(opPLUS, addition) CHECKING(opPLUS1, increment) CHECKING(opMINUS, subtraction)                  \
    CHECKING(opMULTIPLY, multiplication) CHECKING(opDIVIDE, division) INLINE(opDIV2) INLINE(opFLOOR_DIV)    \
    INLINE(opFLOOR_DIV2) INLINE(opREMAINDER) INLINE(opPOWER) INLINE(opLESS) INLINE(opGREATER)               \
    INLINE(opLESSEQ) INLINE(opGREATEREQ) INLINE(opEQUALS) INLINE(opNOTEQ) INLINE(opAND) INLINE(opOR)        \
    INLINE(opXOR) INLINE(opNOT) INLINE(opAND_BITS) INLINE(opOR_BITS) INLINE(opXOR_BITS) INLINE(opNOT_BITS)  \
    INLINE(opUMINUS) INLINE(opFLOOR) INLINE(opRAND) INLINE(opSQRT) INLINE(opSIN) INLINE(opCOS)              \
    INLINE(opTAN) INLINE(opARCTAN) INLINE(opLOG)                                                            \
    /* checks.h */                                                                                          \
    CHECKING(opASSIGN, assignment) INLINE(opIS_AN_INTEGER) INLINE(opIS_AN_ATOM) INLINE(opIS_A_SEQUENCE)     \
    INLINE(opIS_AN_OBJECT) INLINE(opINTEGER_CHECK) INLINE(opATOM_CHECK) INLINE(opSEQUENCE_CHECK)            \
    INLINE(opGLOBAL_INIT_CHECK)                                                                             \
    /* branches.h */                                                                                        \
    INLINE(opIF) INLINE(opWHILE) INLINE(opNOT_IFW) INLINE(opELSE) INLINE(opLESS_IFW) INLINE(opGREATER_IFW)  \
    INLINE(opLESSEQ_IFW) INLINE(opGREATEREQ_IFW) INLINE(opEQUALS_IFW) INLINE(opNOTEQ_IFW) INLINE(opSC1_AND) \
    INLINE(opSC1_OR) INLINE(opSC1_AND_IF) INLINE(opSC1_OR_IF) INLINE(opSC2_OR) INLINE(opTYPE_CHECK)         \
    INLINE(opFOR) INLINE(opENDFOR_GENERAL) INLINE(opENDFOR_INT_UP1)                                         \
    /* subscripts.h */                                                                                      \
    CHECKING(opRHS_SUBS, subscript) INLINE(opASSIGN_SUBS) INLINE(opPASSIGN_SUBS) INLINE(opASSIGN_OP_SUBS)   \
    INLINE(opPASSIGN_OP_SUBS) INLINE(opLHS_SUBS) INLINE(opLHS_SUBS1) INLINE(opLHS_SUBS1_COPY)               \
    INLINE(opLENGTH) INLINE(opPLENGTH)                                                                      \
    FUSED(two_subscripts) FUSED(variable_dollar)                                                            \
    /* calls.h */                                                                                           \
    INLINE(opPROC) INLINE(opRETURNP) INLINE(opRETURNF) FUSED(lending_call) FUSED(proven_call)              \
    /* handovers.cpp */                                                                                     \
    FUSED(lent_return) FUSED(noted_assignment)                                                              \
    /* calls.cpp */                                                                                         \
    CALLED(opCALL_PROC) CALLED(opBADRETURNF) CALLED(opRETURNT) CALLED(opCALL_BACK_RETURN)                   \
    /* sequences.cpp */                                                                                     \
    CALLED(opRIGHT_BRACE) CALLED(opRIGHT_BRACE_2) CALLED(opAPPEND) CALLED(opPREPEND) CALLED(opCONCAT)       \
    CALLED(opCONCAT_N) CALLED(opRHS_SLICE) CALLED(opASSIGN_SLICE) CALLED(opPASSIGN_SLICE)                   \
    CALLED(opASSIGN_OP_SLICE) CALLED(opPASSIGN_OP_SLICE)                                                    \
    /* builtins.cpp */                                                                                      \
    CALLED(opREPEAT) CALLED(opEQUAL) CALLED(opCOMPARE) CALLED(opFIND) CALLED(opMATCH) CALLED(opOPEN)        \
    CALLED(opCLOSE) CALLED(opGETC) CALLED(opGETS) CALLED(opPUTS) CALLED(opPRINT) CALLED(opQPRINT)           \
    CALLED(opPRINTF) CALLED(opSPRINTF) CALLED(opGET_KEY) CALLED(opCLEAR_SCREEN) CALLED(opPOSITION)          \
    CALLED(opPIXEL) CALLED(opGET_PIXEL) CALLED(opPEEK) CALLED(opPEEK4S) CALLED(opPEEK4U) CALLED(opPOKE)     \
    CALLED(opPOKE4) CALLED(opMEM_COPY) CALLED(opMEM_SET) CALLED(opDATE) CALLED(opTIME) CALLED(opGETENV)     \
    CALLED(opCOMMAND_LINE) CALLED(opSYSTEM) CALLED(opSYSTEM_EXEC) CALLED(opABORT) CALLED(opVERSION)         \
    CALLED(opQLDIR) CALLED(opPROFILE) CALLED(opSPACE_USED) CALLED(opNOP2) CALLED(opUPDATE_GLOBALS)          \
    /* ids.cpp */                                                                                           \
    CALLED(opROUTINE_ID) CALLED(opROUTINE_NAME) CALLED(opROUTINE_LIST) CALLED(opVARIABLE_ID)                \
    CALLED(opVARIABLE_NAME) CALLED(opVARIABLE_LIST) CALLED(opREAD) CALLED(opWRITE)                          \
    /* callbacks.cpp */                                                                                     \
    CALLED(opC_PROC) CALLED(opC_FUNC) CALLED(opCALL) CALLED(opMACHINE_PROC) CALLED(opMACHINE_FUNC)          \
    /* trace.cpp */                                                                                         \
    CALLED(opTRACE) CALLED(opSTARTLINE)

// The chains that the linker makes, by the two opcodes and the second one's Check. Each comes in a version
// for either operand of the second instruction.
#define QELM_CHAINS_AFTER(X, first)                                                                         \
    X(first, PLUS, NONE) X(first, PLUS, ATOM) X(first, MINUS, NONE) X(first, MINUS, ATOM)                   \
    X(first, MULTIPLY, NONE) X(first, MULTIPLY, ATOM) X(first, DIVIDE, NONE) X(first, DIVIDE, ATOM)         \
    X(first, LESS_IFW, NONE) X(first, GREATER_IFW, NONE) X(first, LESSEQ_IFW, NONE)                         \
    X(first, GREATEREQ_IFW, NONE)
#define QELM_CHAINS(X)                                                                                      \
    QELM_CHAINS_AFTER(X, PLUS) QELM_CHAINS_AFTER(X, MINUS) QELM_CHAINS_AFTER(X, MULTIPLY)                   \
    QELM_CHAINS_AFTER(X, DIVIDE)
// clang-format on

// For a place in that list that a use of it leaves out.
#define QELM_NONE(...)

namespace executor {

#define QELM_DECLARE(handler) [[gnu::noinline]] Pc handler(Pc pc);
QELM_HANDLERS(QELM_NONE, QELM_NONE, QELM_DECLARE, QELM_NONE)
#undef QELM_DECLARE

}  // namespace executor
