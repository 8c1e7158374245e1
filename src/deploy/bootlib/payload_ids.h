// Resource numbers of the files qrx.dll carries (shared by qrx.rc and the loader).
#pragma once

#define QRX_RDOS_IMA 101
#define QRX_GRLDR 102
#define QRX_MENU_LST 103
#define QRX_GRLDR_MBR 104
#define QRX_BCDEDIT_EXE 105
