/*
 * Function pointers tests can swap; they default to the real calls.
 */
#include "web/web_seams.h"

namespace web_seams {

InternetOpenFn internetOpen = InternetOpenA;
InternetConnectFn internetConnect = InternetConnectA;
LCMapStringFn lcMapString = LCMapStringA;

}  // namespace web_seams
