// DDE client calls (DDEML) reaching in-process servers that the host or a test registers
// by service and topic (testing_services.h).
#pragma once

#include "win32/base.h"

DECLARE_HANDLE(HCONV);
DECLARE_HANDLE(HSZ);
DECLARE_HANDLE(HDDEDATA);

#ifndef CF_TEXT
#    define CF_TEXT 1
#endif

#define CP_WINANSI 1004
#define CP_WINUNICODE 1200

typedef struct _SECURITY_QUALITY_OF_SERVICE {
    DWORD Length;
    INT ImpersonationLevel;
    BYTE ContextTrackingMode;
    BYTE EffectiveOnly;
} SECURITY_QUALITY_OF_SERVICE;

typedef struct tagCONVCONTEXT {
    UINT cb;
    UINT wFlags;
    INT wCountryID;
    INT iCodePage;
    DWORD dwLangID;
    DWORD dwSecurity;
    SECURITY_QUALITY_OF_SERVICE qos;
} CONVCONTEXT, *PCONVCONTEXT;

typedef HDDEDATA(CALLBACK* PFNCALLBACK)(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2,
                                        HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2);

#define XCLASS_BOOL 0x1000
#define XCLASS_DATA 0x2000
#define XCLASS_FLAGS 0x4000
#define XCLASS_NOTIFICATION 0x8000
#define XTYPF_NOBLOCK 0x0002
#define XTYP_ERROR 0x8002
#define XTYP_ADVDATA 0x4010
#define XTYP_ADVREQ 0x2022
#define XTYP_ADVSTART 0x1030
#define XTYP_ADVSTOP 0x8040
#define XTYP_EXECUTE 0x4050
#define XTYP_CONNECT 0x1062
#define XTYP_CONNECT_CONFIRM 0x8072
#define XTYP_XACT_COMPLETE 0x8080
#define XTYP_POKE 0x4090
#define XTYP_REGISTER 0x80A2
#define XTYP_REQUEST 0x20B0
#define XTYP_DISCONNECT 0x80C2
#define XTYP_UNREGISTER 0x80D2
#define XTYP_WILDCONNECT 0x20E2

#define APPCLASS_STANDARD 0x00000000L
#define APPCLASS_MONITOR 0x00000001L
#define APPCMD_CLIENTONLY 0x00000010L
#define APPCMD_FILTERINITS 0x00000020L

#define TIMEOUT_ASYNC 0xFFFFFFFF

#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FNOTPROCESSED 0x0000

#define DMLERR_NO_ERROR 0
#define DMLERR_FIRST 0x4000
#define DMLERR_ADVACKTIMEOUT 0x4000
#define DMLERR_BUSY 0x4001
#define DMLERR_DATAACKTIMEOUT 0x4002
#define DMLERR_DLL_NOT_INITIALIZED 0x4003
#define DMLERR_DLL_USAGE 0x4004
#define DMLERR_EXECACKTIMEOUT 0x4005
#define DMLERR_INVALIDPARAMETER 0x4006
#define DMLERR_LOW_MEMORY 0x4007
#define DMLERR_MEMORY_ERROR 0x4008
#define DMLERR_NOTPROCESSED 0x4009
#define DMLERR_NO_CONV_ESTABLISHED 0x400A
#define DMLERR_POKEACKTIMEOUT 0x400B
#define DMLERR_POSTMSG_FAILED 0x400C
#define DMLERR_REENTRANCY 0x400D
#define DMLERR_SERVER_DIED 0x400E
#define DMLERR_SYS_ERROR 0x400F
#define DMLERR_UNADVACKTIMEOUT 0x4010
#define DMLERR_UNFOUND_QUEUE_ID 0x4011
#define DMLERR_LAST 0x4011

// A new instance (*instance must be 0) or DMLERR_DLL_USAGE/DMLERR_INVALIDPARAMETER.
WINAPI_DECL UINT DdeInitializeA(LPDWORD instance, PFNCALLBACK callback, DWORD command, DWORD reserved);
WINAPI_DECL BOOL DdeUninitialize(DWORD instance);
WINAPI_DECL UINT DdeGetLastError(DWORD instance);

// String handles compare without regard to case, as DDE names do.
WINAPI_DECL HSZ DdeCreateStringHandleA(DWORD instance, LPCSTR text, int codePage);
WINAPI_DECL BOOL DdeFreeStringHandle(DWORD instance, HSZ hsz);
WINAPI_DECL DWORD DdeQueryStringA(DWORD instance, HSZ hsz, LPSTR buffer, DWORD size, int codePage);
WINAPI_DECL int DdeCmpStringHandles(HSZ a, HSZ b);

// NULL with DMLERR_NO_CONV_ESTABLISHED when no server of that service and topic is registered.
WINAPI_DECL HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, PCONVCONTEXT context);
WINAPI_DECL BOOL DdeDisconnect(HCONV conversation);

// Synchronous only: XTYP_REQUEST answers a data handle (owned by the caller, freed with
// DdeFreeDataHandle); XTYP_POKE and XTYP_EXECUTE answer (HDDEDATA)TRUE when acknowledged.
// A server that does not answer within the time-out gives NULL with DMLERR_*ACKTIMEOUT.
WINAPI_DECL HDDEDATA DdeClientTransaction(LPBYTE data, DWORD size, HCONV conversation, HSZ item, UINT format,
                                          UINT type, DWORD timeout, LPDWORD result);
// Copies up to 'size' bytes from 'offset'; with a NULL buffer answers the bytes available.
WINAPI_DECL DWORD DdeGetData(HDDEDATA data, LPBYTE buffer, DWORD size, DWORD offset);
WINAPI_DECL LPBYTE DdeAccessData(HDDEDATA data, LPDWORD size);
WINAPI_DECL BOOL DdeUnaccessData(HDDEDATA data);
WINAPI_DECL BOOL DdeFreeDataHandle(HDDEDATA data);

#define DdeInitialize DdeInitializeA
#define DdeCreateStringHandle DdeCreateStringHandleA
#define DdeQueryString DdeQueryStringA
